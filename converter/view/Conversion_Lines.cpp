/*
 * Builds the sentences the main window shows about single and batch conversions.
 * Conversion_Words_Of comes first and turns the language's texts into UTF-8 templates; the
 * functions after it fill the numbered places with names, counts and times. They work from their
 * arguments alone and keep no state between calls. The wording of cut frames is shared by the
 * status line and the batch's outcome list, so a change there shows in both.
 */
#include "converter/view/Conversion_Lines.h"

#include <algorithm>
#include <cmath>

#include "platform/Code_Page.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace converter {
namespace {

// What follows the path's last separator.
std::string File_Name(const std::string& path) {
    std::size_t separator = path.rfind(platform::Path_Separator);
    // Both kinds of separator may occur in one path, and the later one wins. "in/run.osc" gives
    // "run.osc"; a path ending in a separator gives an empty name.
    if (const std::size_t slash = path.rfind('/');
        slash != std::string::npos && (separator == std::string::npos || slash > separator)) {
        separator = slash;
    }
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

Conversion_Words Conversion_Words_Of(const Main_Window_Texts& texts) {
    const std::uint16_t code_page = platform::Code_Page_Of_Charset(texts.Language_Charset);
    const auto utf8 = [code_page](const std::string& text) {
        return platform::Code_Page_To_UTF8(text, code_page);
    };
    // The values are matched to the members of Conversion_Words by position. All are strings, so
    // two swapped entries would still compile and show the wrong sentence.
    return {utf8(texts.Status_Written), utf8(texts.Status_Cancelled), utf8(texts.Time_Left),
            utf8(texts.Choose_Folder),  utf8(texts.Cut_Frame),        utf8(texts.Batch_Recordings),
            utf8(texts.Batch_Progress), utf8(texts.Batch_Done),       utf8(texts.Batch_Written),
            utf8(texts.Batch_Refused),  utf8(texts.Batch_Skipped)};
}

std::string Seconds_Text(double seconds, const std::string& decimal_point) {
    // Rounding to whole tenths before splitting lets a carry reach the seconds: 59.96 becomes 600
    // tenths and reads "60.0". Negative times read as zero.
    const auto tenths = static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0) * 10.0));
    return std::to_string(tenths / 10) + decimal_point + std::to_string(tenths % 10);
}

std::string Status_Text(const Conversion_Words& words, const Convert_Result& result,
                        const std::string& seconds) {
    if (result.Status == Convert_Status::Cancelled) {
        return words.Cancelled;
    }
    if (result.Status != Convert_Status::Converted) {
        return {};
    }
    std::string status = text::Fill_Places(
        words.Written,
        {result.Table_Path, std::to_string(result.Rows), std::to_string(result.Columns), seconds});
    // The note takes a second line here, while Batch_Outcome_Lines appends it after ". " to keep
    // one line per recording.
    if (const std::string cut = Cut_Frame_Line(words, result); !cut.empty()) {
        status += "\n" + cut;
    }
    return status;
}

std::string Cut_Frame_Line(const Conversion_Words& words, const Convert_Result& result) {
    if (result.Cut_Frame_Samples == 0) {
        return {};
    }
    return text::Fill_Places(words.Cut_Frame, {std::to_string(result.Cut_Frame_Samples),
                                               std::to_string(result.Frame_Entries)});
}

std::string Gauge_Format(const Conversion_Words& words, std::int64_t elapsed_ms,
                         std::int64_t position, std::int64_t maximum) {
    // The pace is too uncertain to show up to and including 2000 ms. A position above zero is also
    // needed because the estimate divides by it.
    if (elapsed_ms <= 2000 || position <= 0 || maximum <= 0) {
        return "%p%";
    }
    // Holding the position to the maximum keeps the remaining time from going negative.
    const std::int64_t done = std::min(position, maximum);
    // The time left is elapsed time times remaining part over done part, rounded up to seconds. At
    // 3000 ms and position 40 of 100 that is 3000 * 60 / 40 = 4500 ms, shown as 5.
    const std::int64_t left = (elapsed_ms * (maximum - done) / done + 999) / 1000;
    // Only the language's text goes through Fill_Places; the gauge's own "%p%" is put in front of
    // the result untouched.
    return "%p% \u00B7 " + text::Fill_Places(words.Time_Left, {std::to_string(left)});
}

std::string Batch_Item_Text(const Conversion_Words& words, std::size_t index, std::size_t count,
                            const std::string& recording) {
    return text::Fill_Places(words.Batch_Progress,
                             {std::to_string(index + 1), std::to_string(count), recording});
}

std::string Batch_Box_Text(const Conversion_Words& words,
                           const std::vector<std::string>& recordings) {
    std::string names;
    for (const std::string& recording : recordings) {
        names += (names.empty() ? "" : ", ") + File_Name(recording);
    }
    return text::Fill_Places(words.Batch_Recordings, {std::to_string(recordings.size()), names});
}

std::string Failure_Text(const Conversion_Words& words, const Convert_Result& result,
                         const std::string& message) {
    // Batch_Outcome_Lines looks for exactly this "\n\n" to fold the advice into its line, so the
    // two must change together.
    return result.Not_Created ? message + "\n\n" + words.Choose_Folder : message;
}

std::vector<Outcome_Line> Batch_Outcome_Lines(
    const Conversion_Words& words, const std::vector<Batch_Outcome>& outcomes,
    const std::function<std::string(const text::Problem&)>& word) {
    std::vector<Outcome_Line> lines;
    for (const Batch_Outcome& outcome : outcomes) {
        const std::string name = File_Name(outcome.Recording);
        const Convert_Result& result = outcome.Result;
        // The reference stays valid for this turn, since the vector grows again only at the start
        // of the next.
        Outcome_Line& line = lines.emplace_back();
        // Tested before the status, so a recording that was not begun is listed as skipped
        // whatever its result holds.
        if (!outcome.Started) {
            line.Text = text::Fill_Places(words.Batch_Skipped, {name});
        } else if (result.Status == Convert_Status::Converted) {
            line.Table = result.Table_Path;
            line.Text = text::Fill_Places(words.Batch_Written, {name, File_Name(result.Table_Path),
                                                                std::to_string(result.Rows)});
            if (const std::string cut = Cut_Frame_Line(words, result); !cut.empty()) {
                line.Text += ". " + cut;
            }
        } else {
            // One line: the advice follows the reason after a blank.
            const std::string why = Failure_Text(
                words, result, result.Problem ? word(*result.Problem) : result.Table_Path);
            // Each pair of line breaks becomes one blank, and the second break is stepped over:
            // "Denied\n\nChoose" becomes "Denied Choose". A single break is copied as it is.
            std::string joined;
            for (std::size_t at = 0; at < why.size(); ++at) {
                const bool blank_line = why.compare(at, 2, "\n\n") == 0;
                joined += blank_line ? ' ' : why[at];
                at += blank_line ? 1 : 0;
            }
            line.Text = text::Fill_Places(words.Batch_Refused, {name, joined});
        }
    }
    return lines;
}

std::string Batch_Done_Text(const Conversion_Words& words,
                            const std::vector<Batch_Outcome>& outcomes,
                            const std::string& seconds) {
    // Counts by the same two tests that make a "written" line in Batch_Outcome_Lines. The total
    // includes skipped and refused recordings, so three written of five gives "3" and "5".
    const auto written = std::count_if(outcomes.begin(), outcomes.end(), [](const auto& outcome) {
        return outcome.Started && outcome.Result.Status == Convert_Status::Converted;
    });
    return text::Fill_Places(words.Batch_Done,
                             {std::to_string(written), std::to_string(outcomes.size()), seconds});
}

}  // namespace converter
