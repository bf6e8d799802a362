/*
 * Turns the arguments of manager-cli into a Cli_Request and runs nothing itself. Parse_Cli goes
 * through the list once, left to right: options, then the command, then a slot if the command's
 * row in Commands takes one, then the rest as the command's arguments. A refusal leaves through
 * Usage_Error with a message in Error.
 */
#include "manager/cli/Manager_Cli.h"

#include <string_view>

#include "platform/Files.h"

namespace manager::cli {

const char* const Usage_Text =
    "Usage: manager-cli [--folder DIR] COMMAND [ARGS]\n"
    "Keeps archived versions and recovery points of the installed service applications.\n"
    "\n"
    "  status                          every opened slot: number, name, installed version and\n"
    "                                  date, application folder, archived versions (version,\n"
    "                                  date), recovery points\n"
    "  set-version SLOT VER DATE       switch the slot's executable to that archived version\n"
    "  run SLOT                        start the slot's application unless it runs\n"
    "  point SLOT POINT                the files of a recovery point, with version and date\n"
    "  return SLOT POINT [FILE...]     return to a point; only the named files (default: all)\n"
    "  -h, --help                      show this help\n"
    "      --version                   show the version\n"
    "\n"
    "--folder is the manager's program folder (default: the current folder); \"Install.ini\" is\n"
    "read from the folder above it. What a start repairs (an interrupted switch, leftovers) or\n"
    "finds damaged is said on standard error.\n"
    "Exit status: 0 done (status: the report is given, also after such a repair), 1 refused or\n"
    "failed (status: no installed application), 2 usage error.\n";

namespace {

struct Command_Shape {
    std::string_view Name;
    bool Takes_Slot;
    std::size_t Least;  // arguments after the slot
    std::size_t Most;
};

// Converting -1 to std::size_t gives its largest value, so "return" has no upper limit: "return 2
// P1 a.exe b.exe" leaves three arguments after the slot, the point and two files.
constexpr Command_Shape Commands[] = {
    {"status", false, 0, 0},
    {"set-version", true, 2, 2},
    {"run", true, 0, 0},
    {"point", true, 1, 1},
    {"return", true, 1, static_cast<std::size_t>(-1)},
};

// Starts from a fresh request, so a folder or command already read is not carried along with the
// error.
Cli_Request Usage_Error(std::string error) {
    Cli_Request request;
    request.Error = std::move(error);
    return request;
}

}  // namespace

// The first element is already read as an option or the command, so the caller must leave out the
// program name.
Cli_Request Parse_Cli(const std::vector<std::string>& arguments) {
    Cli_Request request;
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Help and version end the parsing at once: no command is needed and later arguments go
        // unchecked, but an error further left is reported first.
        if (argument == "-h" || argument == "--help") {
            request.Action = Cli_Action::Help;
            return request;
        }
        if (argument == "--version") {
            request.Action = Cli_Action::Version;
            return request;
        }
        if (argument == "--folder" || argument.starts_with("--folder=")) {
            if (argument == "--folder") {
                // The next argument is taken as the value even when it starts with a dash. When
                // --folder is repeated, the last one holds.
                if (++i >= arguments.size()) {
                    return Usage_Error("option --folder needs a value");
                }
                request.Folder = platform::Native_Path(arguments[i]);
            } else {
                request.Folder = platform::Native_Path(std::string(argument.substr(9)));
            }
            if (request.Folder.empty()) {
                return Usage_Error("option --folder needs a value");
            }
            continue;
        }
        if (argument.starts_with("-")) {
            return Usage_Error("unknown option '" + std::string(argument) + "'");
        }
        // The first argument without a dash ends the options, so in "status -h" the "-h" counts as
        // an argument of status and is refused by the count below.
        break;
    }
    if (i >= arguments.size()) {
        return Usage_Error("no command given");
    }
    request.Command = arguments[i++];
    const Command_Shape* shape = nullptr;
    for (const auto& command : Commands) {
        if (command.Name == request.Command) {
            shape = &command;
        }
    }
    if (shape == nullptr) {
        return Usage_Error("unknown command '" + request.Command + "'");
    }
    if (shape->Takes_Slot) {
        if (i >= arguments.size()) {
            return Usage_Error(request.Command + " needs a slot number");
        }
        const std::string& slot = arguments[i++];
        // The length is tested first, so slot[0] exists when it is read; "", "05" and "10" are all
        // refused.
        if (slot.size() != 1 || slot[0] < '1' || slot[0] > '5') {
            return Usage_Error("'" + slot + "' is not a slot number from 1 to 5");
        }
        request.Slot = static_cast<std::uint8_t>(slot[0] - '0');
    }
    // When nothing follows, i equals the size and the range is empty.
    request.Arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
    if (request.Arguments.size() < shape->Least || request.Arguments.size() > shape->Most) {
        return Usage_Error("wrong number of arguments for " + request.Command);
    }
    request.Action = Cli_Action::Run_Command;
    return request;
}

}  // namespace manager::cli
