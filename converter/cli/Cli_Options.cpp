/*
 * Turns the command line into one Cli_Request, or into a usage error with its wording. Parse_Cli
 * walks the arguments once from left to right and stops at the first one it cannot accept; help
 * and version also end the walk at once. Options may stand before the command, so whether they
 * suit it is checked after the walk. Channel positions and rows stay counted from 1 here, and bin
 * edges stay plain text for the map command to parse.
 */
#include "converter/cli/Cli_Options.h"

#include <charconv>
#include <string_view>

#include "converter/core/settings/Settings_File.h"
#include "platform/Files.h"

namespace converter::cli {

const char* const Usage_Text =
    "Usage: tarvex-cli convert [options] RECORDING...\n"
    "       tarvex-cli stats [--rows FIRST-LAST] [--save FILE] [-c FILE] [-s CHAR] [-d CHAR]\n"
    "                        [-l NAME] RECORDING...\n"
    "       tarvex-cli map --x N --y N [--z N | --ratio N/M] [--x-bins EDGES] [--y-bins EDGES]\n"
    "                      [--rows FIRST-LAST] [--save FILE] [-c FILE] [-s CHAR] [-d CHAR]\n"
    "                      [-l NAME] RECORDING\n"
    "Converts ECU oscilloscope recordings (.osc) into tables (.csv) or workbooks (.xlsx) written\n"
    "beside them (or into the output folder); stats prints each active channel's least and\n"
    "greatest value (and where), mean and standard deviation over the recording or its rows\n"
    "FIRST to LAST, a line per channel (with -s, cells joined by CHAR and the recording first;\n"
    "with --save, those lines saved as a .csv or .xlsx);\n"
    "map prints the mean of channel Z (or of the ratio N/M) over bins of channels X and Y, and\n"
    "the frames in each (channels by their position from 1 in the configuration; edges such as\n"
    "800,1000,1500; default round ones), or saves it as a .csv or .xlsx.\n"
    "\n"
    "  -c, --config FILE      the parameter configuration; default: KV_ECU.cfg in the working "
    "folder\n"
    "  -f, --format FORMAT    csv (a text table, the default) or xlsx (a workbook)\n"
    "  -n, --line-numbers     number the rows (default off)\n"
    "  -t, --time             a first column \"Time, s\" from the recording's frequency (default "
    "off)\n"
    "  -o, --output DIR       write the tables into DIR instead of beside the recordings\n"
    "  -s, --separator CHAR   the cell separator; default: the system rule (\";\" or a blank)\n"
    "  -d, --decimal CHAR     the decimal separator; default: the user's locale\n"
    "  -l, --language NAME    language for texts and captions (a NAME.lng in the working folder);\n"
    "                         default English\n"
    "      --open             open each finished table with the desktop's default program\n"
    "      --rows FIRST-LAST  stats, map: only rows FIRST to LAST (from 1)\n"
    "      --save FILE        stats, map: save the table as FILE (.xlsx, else .csv); a file\n"
    "                         another program holds is refused and kept as it was\n"
    "  -h, --help             show this help\n"
    "      --version          show the version\n"
    "\n"
    "The working folder is the current folder. The configuration's active channels are written.\n"
    "A recording whose last frame is cut is converted (summed up, mapped) without it, and\n"
    "standard error says so; the exit status stays 0.\n"
    "Exit status: 0 every table written (every recording summed up), 1 a recording was refused\n"
    "or failed, or a file could not be saved, 2 usage error (also a channel the configuration\n"
    "does not have, or edges that are no rising numbers).\n";

namespace {

// Builds a fresh request, so the options read before the error are not passed on with it.
Cli_Request Usage_Error(std::string error) {
    Cli_Request request;
    request.Action = Cli_Action::Usage_Error;
    request.Error = std::move(error);
    return request;
}

// A whole number from 1, digits only: a row or a channel's position.
std::optional<std::int64_t> Position(std::string_view digits) {
    // The checks after from_chars each catch something different: "12a" parses but stops before
    // the end, a number too large for 64 bits sets the error, and "-3" or "0" parses whole but is
    // below 1. A leading "+" is not accepted by from_chars either.
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value < 1) {
        return std::nullopt;
    }
    return value;
}

// "FIRST-LAST", whole numbers from 1 with FIRST at most LAST.
std::optional<std::pair<std::int64_t, std::int64_t>> Row_Range(const std::string& text) {
    // The first dash splits the text, so "10-20" gives 10 and 20, and "7-7" is a single row.
    // "-5-9" fails on its empty first part, "10-" on its empty second, and "5--9" because its
    // second part reads as -9.
    const auto dash = text.find('-');
    if (dash == std::string::npos) {
        return std::nullopt;
    }
    const auto first = Position(std::string_view(text).substr(0, dash));
    const auto last = Position(std::string_view(text).substr(dash + 1));
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return std::pair{*first, *last};
}

}  // namespace

Cli_Request Parse_Cli(const std::vector<std::string>& arguments) {
    Cli_Request request;
    // A reference into request, so what the loop stores is already in the request returned at the
    // end.
    auto& options = request.Options;
    bool command_seen = false;
    std::string command;
    bool options_ended = false;
    // These two keep the last such option's name instead of refusing it on the spot, because the
    // command may still follow. They also supply the name for the error message.
    std::string convert_only;  // an option given that only convert takes
    std::string map_only;      // an option given that only map takes
    bool z_given = false;
    bool save_given = false;  // stats and map take it
    bool ratio_given = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // A lone "-" and an empty argument count as plain arguments, and so does everything after
        // "--". The first plain argument is the command, even after "--"; the later ones are
        // recordings, kept in the order given.
        if (options_ended || argument.empty() || argument.front() != '-' || argument == "-") {
            if (!command_seen) {
                if (argument != "convert" && argument != "stats" && argument != "map") {
                    return Usage_Error("unknown command '" + std::string(argument) + "'");
                }
                command = argument;
                command_seen = true;
            } else {
                options.Recordings.push_back(platform::Native_Path(std::string(argument)));
            }
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        // Returning here skips the checks after the loop, so help works without a command or a
        // recording. An error in an earlier argument is still reported first.
        if (argument == "-h" || argument == "--help") {
            request.Action = Cli_Action::Help;
            return request;
        }
        if (argument == "--version") {
            request.Action = Cli_Action::Version;
            return request;
        }
        // "--name=value" carries its value; otherwise a value option takes the next argument.
        std::string_view name = argument;
        std::optional<std::string> inline_value;
        if (argument.starts_with("--")) {
            // Only the first "=" splits: "--save=a=b.csv" gives the name "--save" and the value
            // "a=b.csv". "--save=" gives an empty inline value, which is refused below and does
            // not make the option take the next argument.
            const auto equals = argument.find('=');
            if (equals != std::string_view::npos) {
                name = argument.substr(0, equals);
                inline_value = std::string(argument.substr(equals + 1));
            }
        } else if (argument.size() > 2 &&
                   std::string_view("csdlfo").find(argument[1]) != std::string_view::npos) {
            // "-s;" and "-cFILE" carry their value too.
            name = argument.substr(0, 2);
            // The letters tested above are the short options that take a value. A group such as
            // "-nt" is therefore not split and ends as an unknown option, while "-s=" sets the
            // separator to "=".
            inline_value = std::string(argument.substr(2));
        }
        // Moves i forward when it takes the next argument, so an option's branch must call it once
        // at most; a second call would swallow another argument. The next argument is taken
        // whatever it looks like, so "-d -" works, and "-c -h" names a configuration "-h". Gives
        // nothing when the arguments have run out.
        auto value = [&]() -> std::optional<std::string> {
            if (inline_value) {
                return inline_value;
            }
            if (i + 1 >= arguments.size()) {
                return std::nullopt;
            }
            return arguments[++i];
        };
        // Stores the character in target and gives nothing, or gives the usage error for the
        // caller to return. The size is counted in bytes, so a character encoded in several bytes
        // is refused like a longer text.
        auto character = [&](std::optional<char>& target) -> std::optional<Cli_Request> {
            const auto text = value();
            if (!text) {
                return Usage_Error("option " + std::string(name) + " needs a value");
            }
            if (text->size() != 1) {
                return Usage_Error("option " + std::string(name) +
                                   " takes exactly one character, not '" + *text + "'");
            }
            target = (*text)[0];
            return std::nullopt;
        };
        if (name == "-n" || name == "--line-numbers" || name == "-t" || name == "--time" ||
            name == "--open" || name == "-o" || name == "--output" || name == "-f" ||
            name == "--format") {
            convert_only = std::string(name);
        }
        if (name == "--x" || name == "--y" || name == "--z" || name == "--ratio" ||
            name == "--x-bins" || name == "--y-bins") {
            map_only = std::string(name);
        }
        if (name == "--save") {
            save_given = true;
        }
        // A position is at least 1, so 0 in Map_X or Map_Y can stand for "not given" in the check
        // after the loop.
        const auto channel = [](const std::string& text) -> std::optional<std::size_t> {
            const auto position = Position(text);
            return position ? std::optional(static_cast<std::size_t>(*position)) : std::nullopt;
        };
        if (name == "--x" || name == "--y" || name == "--z") {
            // The conditional below picks the field to assign to. Map_Z.emplace() runs only when
            // the name is "--z", so "--x" and "--y" leave Map_Z unset.
            const auto text = value();
            const auto position = text ? channel(*text) : std::nullopt;
            if (!position) {
                return Usage_Error("option " + std::string(name) +
                                   " takes a channel's position from 1");
            }
            (name == "--x"   ? options.Map_X
             : name == "--y" ? options.Map_Y
                             : options.Map_Z.emplace()) = *position;
            // --ratio fills Map_Z as well, so Map_Z alone cannot tell whether --z was given.
            z_given = z_given || name == "--z";
        } else if (name == "--ratio") {
            // A missing value and a value without a slash both leave the two positions empty and
            // get the same message. "3/4/5" fails too, as "4/5" is no position.
            const auto text = value();
            const auto slash = text ? text->find('/') : std::string::npos;
            const auto over =
                slash != std::string::npos ? channel(text->substr(0, slash)) : std::nullopt;
            const auto under =
                slash != std::string::npos ? channel(text->substr(slash + 1)) : std::nullopt;
            if (!over || !under) {
                return Usage_Error("option --ratio takes N/M, two channels' positions from 1");
            }
            // The ratio's upper channel travels as Map_Z: "3/4" gives Map_Z 3 and Map_Divided_By
            // 4. A set Map_Divided_By is what makes it a ratio.
            options.Map_Z = *over;
            options.Map_Divided_By = *under;
            ratio_given = true;
        } else if (name == "--x-bins" || name == "--y-bins" || name == "--save") {
            // Of the three values only the path of --save is converted; the edges are kept as
            // typed and are not checked until the map command parses them.
            const auto text = value();
            if (!text || text->empty()) {
                return Usage_Error("option " + std::string(name) + " needs a value");
            }
            (name == "--x-bins"   ? options.X_Bins
             : name == "--y-bins" ? options.Y_Bins
                                  : options.Save) =
                name == "--save" ? platform::Native_Path(*text) : *text;
        } else if (name == "--rows") {
            const auto text = value();
            if (!text) {
                return Usage_Error("option --rows needs a value");
            }
            // A repeated --rows replaces the earlier range, and a bad one ends the parsing, so
            // Rows holds a valid range or nothing.
            options.Rows = Row_Range(*text);
            if (!options.Rows) {
                return Usage_Error(
                    "option --rows takes FIRST-LAST, whole numbers from 1 with "
                    "FIRST at most LAST, not '" +
                    *text + "'");
            }
        } else if (name == "-n" || name == "--line-numbers") {
            // An inline value such as "--line-numbers=no" is refused, since ignoring it would
            // switch the numbers on.
            if (inline_value) {
                return Usage_Error("option " + std::string(name) + " takes no value");
            }
            options.Line_Numbers = true;
        } else if (name == "-t" || name == "--time") {
            if (inline_value) {
                return Usage_Error("option " + std::string(name) + " takes no value");
            }
            options.Time_Column = true;
        } else if (name == "--open") {
            if (inline_value) {
                return Usage_Error("option --open takes no value");
            }
            options.Open = true;
        } else if (name == "-o" || name == "--output") {
            const auto text = value();
            if (!text || text->empty()) {
                return Usage_Error("option " + std::string(name) + " needs a value");
            }
            options.Output_Folder = platform::Native_Path(*text);
        } else if (name == "-c" || name == "--config" || name == "-l" || name == "--language") {
            const auto text = value();
            if (!text || text->empty()) {
                return Usage_Error("option " + std::string(name) + " needs a value");
            }
            if (name == "-c" || name == "--config") {
                options.Config = platform::Native_Path(*text);
            } else {
                options.Language = *text;
            }
        } else if (name == "-f" || name == "--format") {
            const auto text = value();
            if (!text || text->empty()) {
                return Usage_Error("option " + std::string(name) + " needs a value");
            }
            const auto format = Table_Format_Of(*text);
            if (!format) {
                return Usage_Error("unknown format '" + *text + "' (csv or xlsx)");
            }
            options.Format = *format;
        } else if (name == "-s" || name == "--separator") {
            // A result here is an error, not the character. Separator stays unset when the option
            // is absent, which later code can tell from any character given.
            if (auto error = character(options.Separator)) {
                return *error;
            }
        } else if (name == "-d" || name == "--decimal") {
            if (auto error = character(options.Decimal)) {
                return *error;
            }
        } else {
            // Names the argument as typed, including an inline value.
            return Usage_Error("unknown option '" + std::string(argument) + "'");
        }
    }
    if (!command_seen) {
        return Usage_Error("no command given");
    }
    if (options.Recordings.empty()) {
        return Usage_Error("no recording given");
    }
    // This check comes before the one for map's options, so for stats an option of convert is
    // reported first when both kinds were given.
    if (command != "convert" && !convert_only.empty()) {
        return Usage_Error("option " + convert_only + " is not for " + command);
    }
    if (command != "map" && !map_only.empty()) {
        return Usage_Error("option " + map_only + " is for map only");
    }
    if (command == "convert" && options.Rows) {
        return Usage_Error("option --rows is not for convert");
    }
    if (command == "convert" && save_given) {
        return Usage_Error("option --save is not for convert");
    }
    if (command == "map") {
        // Both options write Map_Z, so together they would mix: "--ratio 3/4 --z 5" would leave 5
        // over 4.
        if (ratio_given && z_given) {
            return Usage_Error("map takes --z or --ratio, not both");
        }
        // Map_Z is not required here; the map command handles its absence.
        if (options.Map_X == 0 || options.Map_Y == 0) {
            return Usage_Error("map needs --x and --y");
        }
        if (options.Recordings.size() != 1) {
            return Usage_Error("map takes one recording");
        }
    }
    // The command was checked against the three known words when it was read, so what is neither
    // stats nor map is convert.
    request.Action = command == "stats" ? Cli_Action::Stats
                     : command == "map" ? Cli_Action::Map
                                        : Cli_Action::Convert;
    return request;
}

}  // namespace converter::cli
