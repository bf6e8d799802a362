#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "converter/core/conversion/Batch.h"
#include "converter/core/conversion/Convert_Result.h"
#include "converter/view/Main_Window.h"
#include "text/Problem.h"

namespace converter {

// The main window's texts about its conversions, as UTF-8 (the language's are in its code page).
struct Conversion_Words {
    std::string Written;    // "%1" table, "%2" rows, "%3" channels, "%4" seconds
    std::string Cancelled;  // after a cancel
    std::string Time_Left;  // "%1" seconds
    std::string Choose_Folder;
    std::string Cut_Frame;         // "%1" samples of "%2"
    std::string Batch_Recordings;  // "%1" count, "%2" names
    std::string Batch_Progress;    // "%1" of "%2": "%3"
    std::string Batch_Done;        // "%1" of "%2" in "%3" s
    std::string Batch_Written;     // "%1" recording, "%2" table, "%3" rows
    std::string Batch_Refused;     // "%1" recording, "%2" why
    std::string Batch_Skipped;     // "%1" recording
};

Conversion_Words Conversion_Words_Of(const Main_Window_Texts& texts);

// A number of seconds as the status line shows it: one decimal, the user's decimal point.
std::string Seconds_Text(double seconds, const std::string& decimal_point);

// The status line after one conversion: the table written (and a cut frame), or that it was
// cancelled; empty after a refusal, which a message tells.
std::string Status_Text(const Conversion_Words& words, const Convert_Result& result,
                        const std::string& seconds);

// That the last frame was cut short, for the status line or an outcome; empty for whole frames.
std::string Cut_Frame_Line(const Conversion_Words& words, const Convert_Result& result);

// The gauge's text: its percentage ("%p%"), and after the first two seconds of a recording the
// time it still takes at its pace so far.
std::string Gauge_Format(const Conversion_Words& words, std::int64_t elapsed_ms,
                         std::int64_t position, std::int64_t maximum);

// The status line while recording index (from 0) of count is converted.
std::string Batch_Item_Text(const Conversion_Words& words, std::size_t index, std::size_t count,
                            const std::string& recording);

// The recording box for several recordings: how many and their file names.
std::string Batch_Box_Text(const Conversion_Words& words,
                           const std::vector<std::string>& recordings);

// A refusal or failure worded (message), with what to do where something can be done.
std::string Failure_Text(const Conversion_Words& words, const Convert_Result& result,
                         const std::string& message);

// One line of the outcome list: the table written (empty when none).
struct Outcome_Line {
    std::string Text;
    std::string Table;
};

// One line per recording of a batch; word puts a problem into words.
std::vector<Outcome_Line> Batch_Outcome_Lines(
    const Conversion_Words& words, const std::vector<Batch_Outcome>& outcomes,
    const std::function<std::string(const text::Problem&)>& word);

// The status line after a batch: how many were written, in how long.
std::string Batch_Done_Text(const Conversion_Words& words,
                            const std::vector<Batch_Outcome>& outcomes, const std::string& seconds);

}  // namespace converter
