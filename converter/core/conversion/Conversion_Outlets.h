#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace converter {

// The progress gauge of a conversion. Positions are rows written; the conversion reports a
// new position about Progress_Steps times per recording (once a percent), never once per row.
class Progress_Outlet {
  public:
    static constexpr std::int64_t Progress_Steps = 100;
    virtual ~Progress_Outlet() = default;
    virtual void Show() = 0;
    virtual void Set_Maximum(std::int64_t maximum) = 0;
    virtual void Set_Position(std::int64_t position) = 0;
    virtual void Hide() = 0;
    // Asked at every new position: true stops the conversion, which then leaves the previous
    // table as it was.
    virtual bool Cancel_Requested() { return false; }
};

// A gauge that shows nothing and that another thread stops through Cancel: the base of work done
// on a worker, which overrides what it wants to show.
class Cancellable_Progress : public Progress_Outlet {
  public:
    void Show() override {}
    void Set_Maximum(std::int64_t) override {}
    void Set_Position(std::int64_t) override {}
    void Hide() override {}
    bool Cancel_Requested() override { return Cancel.load(); }

    std::atomic<bool> Cancel{false};
};

// Opens a finished table with the desktop's program for it.
class Shell_Outlet {
  public:
    virtual ~Shell_Outlet() = default;
    virtual void Open(const std::string& path) = 0;
};

struct Conversion_Outlets {
    Progress_Outlet& Progress;
    Shell_Outlet& Shell;
};

}  // namespace converter
