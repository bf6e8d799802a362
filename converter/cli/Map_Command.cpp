#include "converter/cli/Map_Command.h"

#include <cstdio>

#include "converter/cli/Rows_Range.h"
#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/language/Language_Texts.h"
#include "converter/core/plot/Map_Table.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/plot/Range_Statistics.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/core/workbook/Number_Texts.h"
#include "platform/Code_Page.h"
#include "platform/File_Error.h"

namespace converter::cli {

int Print_Map(const Conversion_Request& request, const std::string& recording_path,
              const std::string& given, const Cli_Options& options, Terminal_Progress& progress) {
    const auto usage = [](const std::string& text) {
        std::fprintf(stderr, "tarvex-cli: %s\n", Shown(text).c_str());
        return 1;
    };
    const std::size_t channels = request.Channels.size();
    for (const std::size_t position : {options.Map_X, options.Map_Y, options.Map_Z.value_or(1),
                                       options.Map_Divided_By.value_or(1)}) {
        if (position > channels) {
            return usage("channel " + std::to_string(position) + ": the configuration " +
                         request.Configuration + " has " + std::to_string(channels));
        }
    }
    std::optional<std::vector<double>> x_edges;
    std::optional<std::vector<double>> y_edges;
    for (const auto& [text, edges] :
         {std::pair{&options.X_Bins, &x_edges}, std::pair{&options.Y_Bins, &y_edges}}) {
        if (!text->empty()) {
            *edges = Parse_Edges(*text);
            if (!*edges) {
                return usage("edges '" + *text + "': 2 to " + std::to_string(Max_Map_Bins + 1) +
                             " numbers, each greater than the one before");
            }
        }
    }
    Conversion_Request one = request;
    one.Recording = recording_path;
    Converter_State texts = Texts_Of(request);
    try {
        const Plot_Recording recording = Open_Plot_Recording(one);
        const auto [first, count] = Rows_Range(options.Rows, recording_path, recording.Frames);
        const std::size_t x = options.Map_X - 1;
        const std::size_t y = options.Map_Y - 1;
        progress.Start(given);
        if (!x_edges || !y_edges) {
            // Round edges over the values the range has.
            const auto extremes = Range_Statistics(recording, {x, y}, first, count, progress);
            const auto round = [&](const Channel_Statistics& channel) {
                const double scale = Decimal_Scale(request.Channels[channel.Channel].Prec);
                return Round_Edges(channel.Least / scale, channel.Greatest / scale);
            };
            if (!x_edges) {
                x_edges = round(extremes[0]);
            }
            if (!y_edges) {
                y_edges = round(extremes[1]);
            }
        }
        Map_Z z;
        if (options.Map_Z) {
            z.Channel = *options.Map_Z - 1;
        }
        if (options.Map_Divided_By) {
            z.Divided_By = *options.Map_Divided_By - 1;
        }
        const XY_Map map = Build_XY_Map(recording, request.Channels, {x, *x_edges}, {y, *y_edges},
                                        z, first, count, progress);
        progress.Clear();
        const std::vector<std::string> captions = Channel_Captions(texts, request.Channels);
        const std::vector<Table_Line> lines =
            Map_Lines(map, captions, request.Channels, Get_Text_Once(texts, "Title_Map_Frames"),
                      request.Decimal_Separator);
        const std::uint16_t code_page =
            platform::Code_Page_Of_Charset(Language_File_Charset(texts));
        const std::string range =
            Worded(request, text::Problem("MSG_Stats_Range",
                                          {std::to_string(first + 1), std::to_string(first + count),
                                           std::to_string(count)}));
        std::string heading = given + ": " + range;
        if (z.Channel) {
            heading +=
                "; " +
                platform::Code_Page_To_UTF8(Get_Text_Once(texts, "Title_Stats_Mean"), code_page) +
                ": " + platform::Code_Page_To_UTF8(Z_Caption(z, captions), code_page);
        }
        if (!options.Save.empty()) {
            try {
                Write_Lines(options.Save, Table_Format_Of_File(options.Save), {heading}, lines,
                            request.Field_Separator, code_page);
            } catch (const platform::File_Error& error) {
                return usage(error.what());
            }
            std::printf("%s -> %s\n", Shown(given).c_str(), Shown(options.Save).c_str());
            return 0;
        }
        std::printf("%s\n", Shown(heading).c_str());
        const std::string table =
            platform::Code_Page_To_UTF8(Lines_Text(lines, request.Field_Separator), code_page);
        std::size_t at = 0;
        for (std::size_t end = table.find('\n'); end != std::string::npos;
             at = end + 1, end = table.find('\n', at)) {
            std::printf("%s\n", Shown(table.substr(at, end - at)).c_str());
        }
        std::fflush(stdout);
        return 0;
    } catch (const Conversion_Refused& refusal) {
        progress.Clear();
        if (refusal.Status != Convert_Status::Cancelled) {
            return usage(Worded(request, refusal.Problem));
        }
        return 1;
    }
}

}  // namespace converter::cli
