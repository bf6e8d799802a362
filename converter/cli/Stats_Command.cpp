/*
 * Prints or saves the statistics of the active channels for a list of recordings. The recordings
 * are handled one after another, and a refused one is reported and marks the exit status without
 * stopping the rest. Results take one of two shapes: a heading and aligned columns per recording,
 * or joined lines that begin with the recording and its rows. The joined lines are also gathered
 * over the whole run, and a file is written from them after the last recording.
 */
#include "converter/cli/Stats_Command.h"

#include <algorithm>
#include <cstdio>

#include "converter/cli/Rows_Range.h"
#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/language/Language_Texts.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/plot/Range_Statistics.h"
#include "converter/core/plot/Statistics_Table.h"
#include "platform/Code_Page.h"
#include "text/Problem.h"
#include "text/Text.h"

namespace converter::cli {
namespace {

// The lines (UTF-8) in columns: the first (the channel) left, the numbers right, two blanks
// between.
void Print_Columns(const std::vector<Table_Line>& lines) {
    // Two passes are needed, since a column's width is known only after all lines are measured.
    // Widths count characters, not bytes, so that captions outside ASCII line up as well. With
    // "rpm" and "Speed" in the first column the width is 5, and "rpm" gets two blanks.
    std::vector<std::size_t> widths;
    for (const auto& line : lines) {
        widths.resize(std::max(widths.size(), line.size()));
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], text::UTF8_Characters(line[i].Text));
        }
    }
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::string& cell = line[i].Text;
            const std::string padding(widths[i] - text::UTF8_Characters(cell), ' ');
            if (i > 0) {
                text += "  ";
            }
            // The first column is padded after its text and the others before it. A line of one
            // cell gets no padding, which avoids trailing blanks.
            text +=
                i == 0 ? cell + (i + 1 < line.size() ? padding : std::string()) : padding + cell;
        }
        std::printf("%s\n", Shown(text).c_str());
    }
}

// The empty second member marks a cell without a number, unlike a row's cell.
Table_Cell Text_Cell(std::string text) {
    return {std::move(text), std::nullopt, 0};
}

// Holds the row both as text and as a number, so the cell has a numeric value as well as its
// wording.
Table_Cell Row_Cell(std::int64_t row) {
    return {std::to_string(row), static_cast<double>(row), 0};
}

// Every line with the recording and its rows first; the titles' line with their titles.
std::vector<Table_Line> With_Recording(const std::vector<Table_Line>& lines,
                                       const Table_Line& titles, const std::string& given,
                                       std::int64_t first, std::int64_t count) {
    std::vector<Table_Line> joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Table_Line line =
            i == 0 ? titles
                   : Table_Line{Text_Cell(given), Row_Cell(first + 1), Row_Cell(first + count)};
        line.insert(line.end(), lines[i].begin(), lines[i].end());
        joined.push_back(std::move(line));
    }
    return joined;
}

}  // namespace

int Print_Statistics(const Conversion_Request& request, const std::vector<std::string>& recordings,
                     const std::vector<std::string>& given, const Cli_Options& options,
                     Terminal_Progress& progress) {
    Converter_State texts = Texts_Of(request);
    const std::uint16_t code_page = platform::Code_Page_Of_Charset(Language_File_Charset(texts));
    const std::vector<std::string> captions = Channel_Captions(texts, request.Channels);
    // Holds indexes into request.Channels, so inactive channels are left out of the statistics
    // while captions and channels can still be looked up by their place in the configuration.
    std::vector<std::size_t> active;
    for (std::size_t i = 0; i < request.Channels.size(); ++i) {
        if (request.Channels[i].Active) {
            active.push_back(i);
        }
    }
    const Table_Line recording_titles{Text_Cell(Get_Text_Once_UTF8(texts, "Title_Stats_Recording")),
                                      Text_Cell(Get_Text_Once_UTF8(texts, "Title_Stats_First_Row")),
                                      Text_Cell(Get_Text_Once_UTF8(texts, "Title_Stats_Last_Row"))};
    // Saving needs the joined shape even without a separator, because the recordings share one
    // table there.
    const bool joined = options.Separator.has_value() || !options.Save.empty();
    std::vector<Table_Line> saved;  // for options.Save: every recording's lines
    int status = Exit_Done;
    // The two lists run in parallel: recordings[r] is the path that is opened, given[r] the name
    // shown for it.
    for (std::size_t r = 0; r < recordings.size(); ++r) {
        Conversion_Request one = request;
        one.Recording = recordings[r];
        try {
            const Plot_Recording recording = Open_Plot_Recording(one);
            const auto [first, count] = Rows_Range(options.Rows, recordings[r], recording.Frames);
            // A cut last frame is reported and the statistics go on; the exit status stays as it
            // was.
            if (const auto cut = Cut_Frame_Problem(recording, one)) {
                Say_Problem(Worded(request, *cut));
            }
            progress.Start(given[r]);
            const std::vector<Channel_Statistics> statistics =
                Range_Statistics(recording, active, first, count, progress);
            progress.Clear();
            const std::vector<Table_Line> lines =
                Lines_In_UTF8(Statistics_Lines(Statistics_Titles(texts, recording.Frequency > 0),
                                               statistics, captions, request.Channels,
                                               recording.Frequency, request.Decimal_Separator),
                              code_page);
            if (joined) {
                // The titles once, then every line with its recording and rows first.
                std::vector<Table_Line> rows =
                    With_Recording(lines, recording_titles, given[r], first, count);
                // The titles stay only while saved is empty, that is, for the first recording that
                // succeeds. If the first one is refused, the second still brings them.
                rows.erase(rows.begin(), rows.begin() + (saved.empty() ? 0 : 1));
                if (options.Save.empty()) {
                    for (const Table_Line& row : rows) {
                        // Separator is set here: the joined shape without a file to save comes
                        // only from a given separator.
                        std::string line = Lines_Text({row}, *options.Separator);
                        line.pop_back();  // its "\n"
                        std::printf("%s\n", Shown(line).c_str());
                    }
                }
                // Filled even when nothing is to be saved, because the test above uses it to tell
                // whether the titles are already out.
                saved.insert(saved.end(), rows.begin(), rows.end());
            } else {
                const std::string heading =
                    Worded(request, text::Problem("MSG_Stats_Range", {std::to_string(first + 1),
                                                                      std::to_string(first + count),
                                                                      std::to_string(count)}));
                // A blank line goes before each recording but the first in the list.
                std::printf("%s%s: %s\n", r > 0 ? "\n" : "", Shown(given[r]).c_str(),
                            Shown(heading).c_str());
                Print_Columns(lines);
            }
            // Puts a finished recording's lines out before the next one is read, which may take a
            // while.
            std::fflush(stdout);
        } catch (const Conversion_Refused& refusal) {
            progress.Clear();
            if (refusal.Status != Convert_Status::Cancelled) {
                Say_Problem(Worded(request, refusal.Problem));
            }
            // The failure is kept to the end, and later successes do not reset it.
            status = Exit_Failed;
        }
    }
    // If no recording succeeded there are no lines, so no file is written and the status tells of
    // the refusals.
    if (options.Save.empty() || saved.empty()) {
        return status;
    }
    if (const auto problem = Save_Lines(options.Save, {}, saved, request.Field_Separator, code_page,
                                        "MSG_Stats_Cannot_Save")) {
        Say_Problem(Worded(request, *problem));
        return Exit_Failed;
    }
    // The file may lack refused recordings, so the status collected in the loop is returned even
    // though saving worked.
    std::printf("-> %s\n", Shown(options.Save).c_str());
    return status;
}

}  // namespace converter::cli
