/*
 * Carries out the map command for one recording, from checking the options to printing or saving
 * the table. Channel positions and typed edges are checked before the recording is opened, so a
 * mistake there costs no reading. Sides without typed edges get round ones from a first pass over
 * the rows; then the map is built and its lines are converted to UTF-8. A refusal thrown on the
 * way ends in the handler at the bottom, which clears the progress display and sets the exit
 * status.
 */
#include "converter/cli/Map_Command.h"

#include <cstdio>
#include <tuple>

#include "converter/cli/Rows_Range.h"
#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/language/Language_Texts.h"
#include "converter/core/plot/Map_Table.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/plot/Range_Statistics.h"
#include "platform/Code_Page.h"

namespace converter::cli {

int Print_Map(const Conversion_Request& request, const std::string& recording_path,
              const std::string& given, const Cli_Options& options, Terminal_Progress& progress) {
    const auto usage = [&request](const text::Problem& problem) {
        return Usage_Problem(Worded(request, problem), request);
    };
    const auto failed = [&request](const text::Problem& problem) {
        Say_Problem(Worded(request, problem));
        return Exit_Failed;
    };
    const std::size_t channels = request.Channels.size();
    if (channels > 0) {
        // An absent --z or --ratio is checked as position 1, which a configuration with at least
        // one channel has.
        for (const std::size_t position : {options.Map_X, options.Map_Y, options.Map_Z.value_or(1),
                                           options.Map_Divided_By.value_or(1)}) {
            if (position > channels) {
                return usage(
                    {"MSG_Map_No_Channel",
                     {std::to_string(position), request.Configuration, std::to_string(channels)}});
            }
        }
    }
    // An edge list left empty here means that the option was not given, and asks for round edges
    // further down.
    std::optional<std::vector<double>> x_edges;
    std::optional<std::vector<double>> y_edges;
    for (const auto& [option, text, edges] : {std::tuple{"--x-bins", &options.X_Bins, &x_edges},
                                              std::tuple{"--y-bins", &options.Y_Bins, &y_edges}}) {
        if (!text->empty()) {
            *edges = Parse_Edges(*text);
            if (!*edges) {
                // The limit named is one more than the greatest number of bins, because n bins
                // have n + 1 edges: 800,1000,1500 bounds two bins.
                return usage(
                    {"MSG_Map_Bad_Edges", {option, *text, std::to_string(Max_Map_Bins + 1)}});
            }
        }
    }
    Conversion_Request one = request;
    one.Recording = recording_path;
    Converter_State texts = Texts_Of(request);
    try {
        const Plot_Recording recording = Open_Plot_Recording(one);
        // Turns rows from 1 into a first frame from 0 and a count: rows 5-9 of 100 frames give 4
        // and 5, and of 7 frames give 4 and 3.
        const auto [first, count] = Rows_Range(options.Rows, recording_path, recording.Frames);
        // A cut last frame is only a notice; the map is still made and the exit status does not
        // change.
        if (const auto cut = Cut_Frame_Problem(recording, one)) {
            Say_Problem(Worded(request, *cut));
        }
        // Positions count from 1 and indexes from 0. Parse_Cli refuses a map without both
        // channels, so the subtraction does not wrap below zero.
        const std::size_t x = options.Map_X - 1;
        const std::size_t y = options.Map_Y - 1;
        progress.Start(given);
        // This extra pass over the rows is skipped when both sides have typed edges.
        if (!x_edges || !y_edges) {
            // Round edges over the values the range has, no finer than the channel's steps.
            const auto extremes = Range_Statistics(recording, {x, y}, first, count, progress);
            const auto round = [&](const Channel_Statistics& channel) {
                return Round_Edges(channel.Least, channel.Greatest,
                                   request.Channels[channel.Channel].Prec);
            };
            // Typed edges are kept. The results are read in the order asked for above, x at 0 and
            // y at 1.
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
        // Both edge lists are set by now, typed or rounded, so they can be dereferenced.
        const XY_Map map = Build_XY_Map(recording, request.Channels, {x, *x_edges}, {y, *y_edges},
                                        z, first, count, progress);
        progress.Clear();
        const std::uint16_t code_page =
            platform::Code_Page_Of_Charset(Language_File_Charset(texts));
        // The captions are still in the language file's code page; the table's lines are converted
        // as a whole, and the heading converts its own caption below.
        const std::vector<std::string> captions = Channel_Captions(texts, request.Channels);
        const std::vector<Table_Line> lines =
            Lines_In_UTF8(Map_Lines(map, captions, request.Channels,
                                    {Get_Text_Once(texts, "Title_Map_Frames"),
                                     Get_Text_Once(texts, "MSG_Map_Too_Large")},
                                    request.Decimal_Separator),
                          code_page);
        // Back to rows from 1: a first frame of 4 and a count of 5 read as rows 5 to 9.
        const std::string range =
            Worded(request, text::Problem("MSG_Stats_Range",
                                          {std::to_string(first + 1), std::to_string(first + count),
                                           std::to_string(count)}));
        std::string heading = given + ": " + range;
        if (z.Channel) {
            heading += "; " + Get_Text_Once_UTF8(texts, "Title_Stats_Mean") + ": " +
                       platform::Code_Page_To_UTF8(Z_Caption(z, captions), code_page);
        }
        if (!options.Save.empty()) {
            if (const auto problem =
                    Save_Lines(options.Save, {heading}, lines, request.Field_Separator, code_page,
                               "MSG_XY_Cannot_Save")) {
                return failed(*problem);
            }
            std::printf("%s -> %s\n", Shown(given).c_str(), Shown(options.Save).c_str());
            return Exit_Done;
        }
        std::printf("%s\n", Shown(heading).c_str());
        for (const Table_Line& line : lines) {
            std::string text = Lines_Text({line}, request.Field_Separator);
            text.pop_back();  // its "\n"
            std::printf("%s\n", Shown(text).c_str());
        }
        std::fflush(stdout);
        return Exit_Done;
    } catch (const Conversion_Refused& refusal) {
        // The exception may come while the progress is still displayed, so it is cleared before
        // the message.
        progress.Clear();
        // A cancelled run gives no message but still counts as failed.
        if (refusal.Status != Convert_Status::Cancelled) {
            return failed(refusal.Problem);
        }
        return Exit_Failed;
    }
}

}  // namespace converter::cli
