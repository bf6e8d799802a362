#pragma once

#include <cstdint>
#include <string>

#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/conversion/Conversion_Request.h"

namespace converter::cli {

// A progress bar on standard error, drawn only when it is a terminal.
class Terminal_Progress : public Progress_Outlet {
  public:
    explicit Terminal_Progress(bool enabled) : Enabled_(enabled) {}

    void Start(std::string label);
    void Show() override;
    void Set_Maximum(std::int64_t maximum) override { Maximum_ = maximum; }
    void Set_Position(std::int64_t position) override;
    void Hide() override { Clear(); }
    // Removes a bar that is still drawn, before other text goes to the terminal.
    void Clear();

  private:
    void Draw(int percent);

    bool Enabled_;
    bool Drawn_ = false;
    std::string Label_;
    std::int64_t Maximum_ = 0;
    int Percent_ = -1;
};

// A text as the terminal shows it: UTF-8, control bytes escaped.
std::string Shown(const std::string& text);

// What tarvex-cli's exit status says.
enum Exit_Status { Exit_Done = 0, Exit_Failed = 1, Exit_Usage = 2 };

// "tarvex-cli: " and a problem in words (UTF-8) on standard error, each of its lines on a line
// of the terminal.
void Say_Problem(const std::string& text);
// A usage error in words, then the line that points to the help: Exit_Usage. language: the
// request whose texts word the line.
int Usage_Problem(const std::string& text, const Conversion_Request& language);

class Desktop_Shell : public Shell_Outlet {
  public:
    void Open(const std::string& path) override;
};

}  // namespace converter::cli
