// manager-cli: the application manager's operations without the window.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Version.h"
#include "manager/cli/Manager_Cli.h"
#include "manager/core/Archive_Names.h"
#include "manager/core/Manager_Messages.h"
#include "manager/core/Point_List.h"
#include "manager/core/Point_Return.h"
#include "manager/core/Process_Service.h"
#include "manager/core/Slot_Operations.h"
#include "manager/core/Suite_Start.h"
#include "platform/Code_Page.h"
#include "platform/Command_Line.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Temporary_Files.h"
#include "platform/Terminal.h"

namespace {

using namespace manager;

// Status 2 is kept for a command line that Parse_Cli turned down; an operation that fails or
// leaves reports gives 1.
enum Exit_Status { Exit_Done = 0, Exit_Failed = 1, Exit_Usage = 2 };

// Names from the suite's files are in the system's code page; the terminal shows UTF-8.
std::string Shown(const std::string& text) {
    return platform::Display_Text(text, platform::System_Code_Page());
}

// One line on standard output.
void Say(const std::string& text) {
    std::printf("%s\n", Shown(text).c_str());
}

// Returns the failure status so that a caller can write "return Fail(...)"; Tell uses it for the
// printing alone and drops the value.
int Fail(const std::string& text) {
    std::fprintf(stderr, "manager-cli: %s\n", Shown(text).c_str());
    return Exit_Failed;
}

// Every report on standard error; true when there was none.
bool Tell(const text::Problems& problems) {
    // The result says only whether there were reports, not whether the operation was done. An
    // operation can be done and still leave reports, so callers look at Done separately.
    for (const auto& problem : problems) {
        Fail(Worded(problem));
    }
    return problems.empty();
}

// The program folder as given, made absolute and tidy ("." and ".." resolved, no trailing
// separator), so that the folder above it is the right one.
std::string Program_Folder(const std::string& given) {
    // An empty folder means the current one, and a relative folder is joined to it. With "/" as
    // separator, "../suite/" given in "/opt/tools" becomes "/opt/tools/../suite/", then
    // "/opt/suite/", and at last "/opt/suite".
    std::string folder = given.empty() ? platform::Current_Folder() : given;
    if (!platform::Is_Absolute_Path(folder)) {
        folder = platform::Current_Folder() + platform::Path_Separator + folder;
    }
    // Through char8_t: a narrow path would pass through the system's code page on Windows.
    const std::u8string normal = std::filesystem::path(std::u8string(folder.begin(), folder.end()))
                                     .lexically_normal()
                                     .u8string();
    folder.assign(normal.begin(), normal.end());
    // The size test keeps one character, so the root "/" is not cut down to an empty text.
    while (folder.size() > 1 && folder.back() == platform::Path_Separator) {
        folder.pop_back();
    }
    return folder;
}

int Status(const Started_Suite& state) {
    // Slot 0 is left out, as the commands number the slots from 1.
    for (std::uint8_t n = 1; n < Slot_Count; ++n) {
        const auto& slot = state.App_Data[n];
        if (slot.History_App_Dir.empty()) {
            continue;  // not opened
        }
        Say("slot " + std::to_string(n) + ": " + slot.Name);
        Say("  version: " + slot.Ver);
        Say("  date: " + slot.Date);
        Say("  folder: " + slot.Dir);
        // The slot's own count bounds the listing, not the size of the container, so the two must
        // agree when the slot is filled. The points below are read the same way.
        for (std::int32_t i = 0; i < slot.Versions_Count; ++i) {
            const auto& version = slot.Versions[static_cast<std::size_t>(i)];
            Say("  archived: " + version.Ver + " " + version.Date);
        }
        for (std::int32_t i = 0; i < slot.Points_Count; ++i) {
            const std::string& dir = slot.Points[static_cast<std::size_t>(i)].Dir;
            // Dir carries a separator at its end. It is cut off so that the name shown is the one
            // the point and return commands take.
            Say("  point: " + dir.substr(0, dir.size() - 1));
        }
    }
    return Exit_Done;
}

int Set_Version_Command(Suite& suite, std::uint8_t s, const std::string& ver,
                        const std::string& date) {
    const std::string who = Worded(Slot_Label(suite, s));
    const auto& slot = suite.App_Data[s];
    // Only a listed archive can be chosen, as in the window's boxes.
    std::vector<std::string> versions;
    // Only the dates of the chosen version are gathered, so a pair must belong together. With
    // archives "1.00 2020.01.02" and "1.10 2021.03.04", asking for 1.00 of 2021.03.04 passes the
    // version check and fails the date check.
    std::vector<std::string> dates;
    for (const auto& archived : slot.Versions) {
        versions.push_back(archived.Ver);
        if (archived.Ver == ver) {
            dates.push_back(archived.Date);
        }
    }
    // Version and date are checked one after the other so that the message can tell which of them
    // is not archived. Both checks come before Set_Version, so a wrong choice changes nothing.
    if (!Is_Listed(versions, ver)) {
        return Fail(who + ": " + slot.History_App_Dir + ": no archived version " + ver);
    }
    if (!Is_Listed(dates, date)) {
        return Fail(who + ": " + slot.History_App_Dir + ": no archived version " + ver + " of " +
                    date);
    }
    const Operation_Result result = Set_Version(suite, s, ver, date);
    Tell(result.Problems);
    if (!result.Done) {
        return Exit_Failed;
    }
    for (const auto& note : result.Notes) {
        Say(Worded(note));
    }
    Say(who + ": installed version " + ver + " of " + date);
    // The version is installed at this point, but a report printed above still makes the status 1,
    // so a script notices it.
    return result.Problems.empty() ? Exit_Done : Exit_Failed;
}

int Run_Command(const Suite& suite, std::uint8_t s) {
    const std::string who = Worded(Slot_Label(suite, s));
    const auto& slot = suite.App_Data[s];
    // This path serves the messages alone; Run_Application is given the suite and the slot. Dir
    // must already end in a separator, as none is added here.
    const std::string executable = slot.Dir + slot.Name + ".exe";
    const Run_Result run = Run_Application(suite, s);
    switch (run.Outcome) {
        case Run_Outcome::Started:
            Say(who + ": started " + executable);
            return Exit_Done;
        case Run_Outcome::Handed_To_Desktop:
            Say(who + ": " + executable + " handed to the desktop to open");
            return Exit_Done;
        // Counts as success: the application runs, which is what the command asked for.
        case Run_Outcome::Already_Running:
            Say(who + ": already running");
            return Exit_Done;
        // Both outcomes leave the switch for the shared return below, which words the first
        // report. Run_Application therefore has to put at least one report in Problems for each of
        // them.
        case Run_Outcome::No_Executable:
        case Run_Outcome::Not_Started:
            break;
    }
    return Fail(Worded(run.Problems.front()));
}

// The files of the named point of slot s, its skipped entries told; nothing when there is no
// such point.
std::optional<Point_Files> Point_Listing(const Suite& suite, std::uint8_t s,
                                         const std::string& point, bool& clean) {
    const auto& slot = suite.App_Data[s];
    // Points keep their Dir with a separator at the end, so one is added to the given name before
    // the exact, case-sensitive comparison. Only a name found here goes on to List_Point_Files.
    const bool listed = std::any_of(slot.Points.begin(), slot.Points.end(),
                                    [&](const auto& p) { return p.Dir == point + Separator; });
    if (!listed) {
        Fail(Worded(text::Problem("MNG_MSG_No_Point", {Slot_Label(suite, s), point})));
        return std::nullopt;
    }
    Point_Files listing = List_Point_Files(slot.History_Rec_Dir, point, Slot_Label(suite, s));
    // Written only when a listing was made. The callers set it to true beforehand and leave early
    // when nothing is returned.
    clean = Tell(listing.Problems);
    return listing;
}

int Point_Command(const Suite& suite, std::uint8_t s, const std::string& point) {
    bool clean = true;
    const auto listing = Point_Listing(suite, s, point, clean);
    if (!listing) {
        return Exit_Failed;
    }
    for (const auto& file : listing->Files) {
        Say(Point_File_Line(file));
    }
    // Skipped entries do not stop the listing: the readable files are printed, and the status
    // alone shows that the list is incomplete.
    return clean ? Exit_Done : Exit_Failed;
}

int Return_Command(Suite& suite, std::uint8_t s, const std::string& point,
                   const std::vector<std::string>& wanted) {
    const std::string who = Worded(Slot_Label(suite, s));
    bool clean = true;
    const auto listing = Point_Listing(suite, s, point, clean);
    if (!listing) {
        return Exit_Failed;
    }
    // All the point's files, or those named.
    std::vector<App_History_Record> files;
    // Every name is checked before anything is returned, so one unknown name ends the command with
    // all files as they were.
    for (const auto& name : wanted) {
        const bool listed =
            std::any_of(listing->Files.begin(), listing->Files.end(),
                        [&](const App_History_Record& file) { return file.Name == name; });
        if (!listed) {
            return Fail(who + ": point \"" + point + "\" holds no file \"" + name + "\"");
        }
    }
    // The point's listing is walked, not the names asked for, so a name given twice is returned
    // once. Names b, a, b against a listing of a, b, c give a, b.
    for (const auto& file : listing->Files) {
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), file.Name) != wanted.end()) {
            files.push_back(file);
        }
    }
    // Names that were asked for have all been found above, so this is reached only when none was
    // given and the point lists no file.
    if (files.empty()) {
        return Fail(who + ": point \"" + point + "\" lists no file to return");
    }
    const Return_Result result = Return_To_Point(suite, s, point, files);
    // Tell stands first because && would skip it, and lose its reports, if clean were already
    // false from the listing.
    clean = Tell(result.Problems) && clean;
    if (!result.Done) {
        return Exit_Failed;
    }
    // Not_Saved is a part of Not_Returned and is not added to the total. Returned 3, Not_Returned
    // 2 and Not_Saved 1 read as "3 of 5 files put back, 1 left as they were".
    if (result.Not_Returned == 0) {
        Say(who + ": returned to point \"" + point + "\"; the present files are saved in point \"" +
            result.New_Point + "\"");
    } else {
        // What the messages above told, in one line that does not claim more.
        Say(who + ": returned to point \"" + point +
            "\" in part: " + std::to_string(result.Returned) + " of " +
            std::to_string(result.Returned + result.Not_Returned) + " files put back" +
            (result.Not_Saved > 0 ? ", " + std::to_string(result.Not_Saved) +
                                        " left as they were because they could not be saved"
                                  : std::string()) +
            "; the present files that were saved are in point \"" + result.New_Point + "\"");
    }
    return clean ? Exit_Done : Exit_Failed;
}

int Run(const cli::Cli_Request& request) {
    // Declared before the state, which holds only its address: locals are destroyed in reverse
    // order, so the service outlives the state that points to it.
    System_Processes processes;
    Started_Suite state;
    state.Processes = &processes;
    Manager_Command_Line line;
    line.Folder_Text = Program_Folder(request.Folder);
    Start_Manager(state, line);
    // What the start repaired (an interrupted switch) or found damaged, on standard error.
    Tell(state.Start_Problems);
    if (state.App_Count == 0) {
        return Fail(state.Base_Dir + "Install.ini: no installed application");
    }
    // Answered before the slot check because status takes no slot, and the request's slot then
    // stays at its default 0.
    if (request.Command == "status") {
        // What the start repaired or could not read is said above; the status is reported.
        return Status(state);
    }
    // Slot is an index here and in the commands below, with no range check in this function;
    // Parse_Cli has to deliver 1 to 5.
    if (!state.App_Data[request.Slot].Installed) {
        return Fail("slot " + std::to_string(request.Slot) + ": " + state.Base_Dir +
                    "Install.ini: no application installed in this slot");
    }
    Suite& suite = state;
    const std::uint8_t s = request.Slot;
    if (request.Command == "set-version") {
        // The arguments are indexed without a look at their number, so Parse_Cli must have made
        // sure of a version and a date here, and of a point name for the commands below.
        return Set_Version_Command(suite, s, request.Arguments[0], request.Arguments[1]);
    }
    if (request.Command == "run") {
        return Run_Command(suite, s);
    }
    if (request.Command == "point") {
        return Point_Command(suite, s, request.Arguments[0]);
    }
    // The last command needs no test of its own, so a command added to the parser must be handled
    // above this line. The first argument is the point and the rest are file names; with none, the
    // list is empty and means all files.
    return Return_Command(suite, s, request.Arguments[0],
                          {request.Arguments.begin() + 1, request.Arguments.end()});
}

}  // namespace

int main(int argc, char** argv) {
    platform::Report_Writes_Past_Size_Limit();
    platform::Remove_Temporaries_On_Signals();
    platform::Show_UTF8_On_Terminal();
    const std::vector<std::string> arguments = platform::Program_Arguments(argc, argv);
    const cli::Cli_Request request = cli::Parse_Cli(arguments);
    // Help, version and usage errors end here, before any suite folder is opened.
    switch (request.Action) {
        case cli::Cli_Action::Help:
            std::fputs(cli::Usage_Text, stdout);
            return Exit_Done;
        case cli::Cli_Action::Version:
            std::printf("manager-cli %s\n", Project_Version);
            return Exit_Done;
        case cli::Cli_Action::Usage_Error:
            std::fprintf(stderr, "manager-cli: %s\nTry 'manager-cli --help'.\n",
                         Shown(request.Error).c_str());
            return Exit_Usage;
        case cli::Cli_Action::Run_Command:
            break;
    }
    // An exception from the command becomes one line on standard error and status 1. Parsing has
    // already happened outside this block.
    try {
        return Run(request);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
