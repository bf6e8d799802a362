#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Outcome.h"
#include "platform/Processes.h"

namespace manager {

// The processes, the clock and the passing of time as the manager sees them; the system's by
// default, a scripted one in tests.
class Process_Service {
  public:
    virtual ~Process_Service() = default;
    virtual std::vector<platform::Process_Entry> List() = 0;
    virtual std::int64_t Own_Id() = 0;
    virtual platform::Outcome Terminate(std::int64_t id) = 0;
    // Runs an executable in a folder, detached from the manager.
    virtual platform::Outcome Start(const std::string& executable, const std::string& folder) = 0;
    // Hands a file that is no program of this system to the desktop's opener.
    virtual platform::Outcome Open_With_Desktop(const std::string& path) = 0;
    virtual bool Is_Executable(const std::string& path) = 0;
    virtual void Sleep(std::chrono::milliseconds time) = 0;
    virtual platform::Local_Date_Time Now() = 0;
};

class System_Processes : public Process_Service {
  public:
    std::vector<platform::Process_Entry> List() override;
    std::int64_t Own_Id() override;
    platform::Outcome Terminate(std::int64_t id) override;
    platform::Outcome Start(const std::string& executable, const std::string& folder) override;
    platform::Outcome Open_With_Desktop(const std::string& path) override;
    bool Is_Executable(const std::string& path) override;
    void Sleep(std::chrono::milliseconds time) override;
    platform::Local_Date_Time Now() override;
};

}  // namespace manager
