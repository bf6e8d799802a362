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
void Print_Columns(const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::size_t> widths;
    for (const auto& line : lines) {
        widths.resize(std::max(widths.size(), line.size()));
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], text::UTF8_Characters(line[i]));
        }
    }
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::string padding(widths[i] - text::UTF8_Characters(line[i]), ' ');
            if (i > 0) {
                text += "  ";
            }
            text += i == 0 ? line[i] + (i + 1 < line.size() ? padding : std::string())
                           : padding + line[i];
        }
        std::printf("%s\n", Shown(text).c_str());
    }
}

}  // namespace

int Print_Statistics(const Conversion_Request& request, const std::vector<std::string>& recordings,
                     const std::vector<std::string>& given,
                     const std::optional<std::pair<std::int64_t, std::int64_t>>& rows,
                     std::optional<char> separator, Terminal_Progress& progress) {
    Converter_State texts = Texts_Of(request);
    const std::uint16_t code_page = platform::Code_Page_Of_Charset(Language_File_Charset(texts));
    const auto utf8 = [code_page](const std::string& text) {
        return platform::Code_Page_To_UTF8(text, code_page);
    };
    const std::vector<std::string> captions = Channel_Captions(texts, request.Channels);
    std::vector<std::size_t> active;
    for (std::size_t i = 0; i < request.Channels.size(); ++i) {
        if (request.Channels[i].Active) {
            active.push_back(i);
        }
    }
    bool titled = false;
    int status = 0;
    for (std::size_t r = 0; r < recordings.size(); ++r) {
        Conversion_Request one = request;
        one.Recording = recordings[r];
        try {
            const Plot_Recording recording = Open_Plot_Recording(one);
            const auto [first, count] = Rows_Range(rows, recordings[r], recording.Frames);
            progress.Start(given[r]);
            const std::vector<Channel_Statistics> statistics =
                Range_Statistics(recording, active, first, count, progress);
            progress.Clear();
            const std::vector<Table_Line> lines = Statistics_Lines(
                Statistics_Titles(texts, recording.Frequency > 0), statistics, captions,
                request.Channels, recording.Frequency, request.Decimal_Separator);
            if (separator) {
                // The titles once, then every line with its recording and rows first.
                const std::string sep(1, *separator);
                for (std::size_t i = titled ? 1 : 0; i < lines.size(); ++i) {
                    std::string line =
                        i == 0
                            ? utf8(Get_Text_Once(texts, "Title_Stats_Recording")) + sep +
                                  utf8(Get_Text_Once(texts, "Title_Stats_First_Row")) + sep +
                                  utf8(Get_Text_Once(texts, "Title_Stats_Last_Row"))
                            : Separated_Cell(given[r], *separator) + sep +
                                  std::to_string(first + 1) + sep + std::to_string(first + count);
                    for (const Table_Cell& cell : lines[i]) {
                        line += *separator;
                        line += Separated_Cell(utf8(cell.Text), *separator);
                    }
                    std::printf("%s\n", Shown(line).c_str());
                }
                titled = true;
            } else {
                const std::string heading =
                    Worded(request, text::Problem("MSG_Stats_Range", {std::to_string(first + 1),
                                                                      std::to_string(first + count),
                                                                      std::to_string(count)}));
                std::printf("%s%s: %s\n", r > 0 ? "\n" : "", Shown(given[r]).c_str(),
                            Shown(heading).c_str());
                std::vector<std::vector<std::string>> shown;
                for (const Table_Line& line : lines) {
                    auto& cells = shown.emplace_back();
                    for (const Table_Cell& cell : line) {
                        cells.push_back(utf8(cell.Text));
                    }
                }
                Print_Columns(shown);
            }
            std::fflush(stdout);
        } catch (const Conversion_Refused& refusal) {
            progress.Clear();
            if (refusal.Status != Convert_Status::Cancelled) {
                std::fprintf(stderr, "tarvex-cli: %s\n",
                             Shown(Worded(request, refusal.Problem)).c_str());
            }
            status = 1;
        }
    }
    return status;
}

}  // namespace converter::cli
