/*
 * Writes problems in words and a redrawn progress bar to standard error, with labels and problem
 * texts passed through Shown first. The bar stays on one terminal line: Draw repaints it after a
 * carriage return and sets Drawn_, and Clear erases it only while that flag is set, so clearing
 * twice does nothing.
 */
#include "converter/cli/Terminal_Outlets.h"

#include <algorithm>
#include <cstdio>

#include "converter/core/conversion/Conversion.h"
#include "platform/Code_Page.h"
#include "platform/Shell.h"

namespace converter::cli {
namespace {

constexpr int Bar_Width = 30;

}  // namespace

std::string Shown(const std::string& text) {
    return platform::Display_Text(text, platform::System_Code_Page());
}

void Say_Problem(const std::string& text) {
    std::string lines;
    std::size_t at = 0;
    // Each line goes through Shown on its own, so that the line breaks between them are not
    // escaped as control bytes. A text without a break takes one pass.
    for (std::size_t end = text.find('\n');; at = end + 1, end = text.find('\n', at)) {
        lines += Shown(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) {
            break;
        }
        lines += '\n';
    }
    std::fprintf(stderr, "tarvex-cli: %s\n", lines.c_str());
}

int Usage_Problem(const std::string& text, const Conversion_Request& language) {
    Say_Problem(text);
    std::fprintf(stderr, "%s\n",
                 Shown(Worded(language, text::Problem("MSG_Cli_Try_Help", {}))).c_str());
    return Exit_Usage;
}

void Terminal_Progress::Start(std::string label) {
    Label_ = Shown(label);
    Maximum_ = 0;
    Percent_ = -1;
}

void Terminal_Progress::Show() {
    if (Enabled_) {
        Draw(0);
    }
}

void Terminal_Progress::Set_Position(std::int64_t position) {
    if (!Enabled_) {
        return;
    }
    // A position past the maximum shows as full.
    const std::int64_t percent =
        Maximum_ <= 0 ? 100 : std::min<std::int64_t>(100, position * 100 / Maximum_);
    // Repaints only when the whole percent changes, which spares the terminal. The -1 from Start
    // equals no percent of a position from 0 up, so the first one draws.
    if (percent != Percent_) {
        Draw(static_cast<int>(percent));
    }
}

void Terminal_Progress::Draw(int percent) {
    Percent_ = percent;
    // Rounds down: 50 percent fills 15 of 30 places, 99 percent 29. The string of # must be at
    // least Bar_Width long, as the precision only cuts it.
    const int filled = percent * Bar_Width / 100;
    std::fprintf(stderr, "\r%s [%.*s%*s] %3d%%", Label_.c_str(), filled,
                 "##############################", Bar_Width - filled, "", percent);
    std::fflush(stderr);
    Drawn_ = true;
}

void Terminal_Progress::Clear() {
    if (Drawn_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        Drawn_ = false;
    }
}

void Desktop_Shell::Open(const std::string& path) {
    // The table is written; a failure to open it is told but fails nothing.
    if (const auto opened = platform::Shell_Open(path); !opened) {
        std::fprintf(stderr, "tarvex-cli: %s: could not be opened (%s)\n", Shown(path).c_str(),
                     opened.Reason().c_str());
    }
}

}  // namespace converter::cli
