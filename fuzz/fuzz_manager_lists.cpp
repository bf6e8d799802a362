// A recovery point's file list and the register of points, through the manager's start, the
// showing of the point and the return to it. The input is the point's list, the separator line
// and the register; "%SUITE%" in either stands for the suite folder.
//
// A return writes and removes files wherever the entries' absolute folders say, so entries
// whose folder lies outside the suite are moved into it before the run, and after it nothing
// may have appeared beside the suite.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Fuzz_Support.h"
#include "manager/core/Point_Return.h"
#include "manager/core/Process_Service.h"
#include "manager/core/Suite_Start.h"
#include "manager/view/App_Panel.h"
#include "manager/view/Manager_State.h"
#include "manager/view/Manager_Window.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "tests/manager/support/Manager_Fixture.h"

namespace {

using fuzz_support::Fuzz_Check;
using fuzz_support::Write_Bytes;

constexpr std::string_view Suite_Token = "%SUITE%";
constexpr std::string_view Point_Name = "P1";

// Root holds the suite and the canary, and nothing else, ever.
struct Folders {
    std::string Root;
    std::string Suite;
    std::string Canary;
};

const Folders& The_Folders() {
    static const Folders folders = [] {
        Folders made;
        made.Root = fuzz_support::Make_Scratch_Folder("fuzz_manager_lists");
        made.Suite = made.Root + "/suite";
        made.Canary = made.Root + "/canary";
        std::filesystem::create_directory(made.Canary);
        return made;
    }();
    return folders;
}

std::string With_Suite(std::string_view text, const std::string& suite) {
    std::string result;
    for (;;) {
        const auto token = text.find(Suite_Token);
        result += text.substr(0, token);
        if (token == std::string_view::npos) {
            return result;
        }
        result += suite;
        text.remove_prefix(token + Suite_Token.size());
    }
}

// The folder is the suite or lies in it: no ".." on the way and no NUL, past which the system
// would not read.
bool Inside(const std::string& folder, const std::string& suite) {
    if (!folder.starts_with(suite) || folder.find('\0') != std::string::npos) {
        return false;
    }
    const std::string_view rest = std::string_view(folder).substr(suite.size());
    if (!rest.empty() && rest.front() != '/') {
        return false;
    }
    return rest.find("/../") == std::string_view::npos && !rest.ends_with("/..");
}

// The list as the manager will read it, its absolute folders all inside the suite; nothing
// when that cannot be made so.
std::optional<std::string> Confine_Entries(const std::string& list, const std::string& suite) {
    // Show_Point reads no entry past the number of sections.
    const auto outside = [&suite](const platform::Profile_File& profile) {
        std::vector<std::string> sections;
        for (std::size_t n = 1; n <= profile.Section_Count(); ++n) {
            const std::string section = "File_" + std::to_string(n);
            const auto folder = profile.Read(section, "Dir");
            if (folder && platform::Is_Absolute_Path(*folder) && !Inside(*folder, suite)) {
                sections.push_back(section);
            }
        }
        return sections;
    };
    platform::Profile_File profile("Recovery.ini", list);
    const std::vector<std::string> moved = outside(profile);
    if (moved.empty()) {
        return list;
    }
    for (const auto& section : moved) {
        profile.Write_String(section, "Dir", suite + "/Tool");
    }
    std::string confined = profile.Contents();
    if (!outside(platform::Profile_File("Recovery.ini", confined)).empty()) {
        return std::nullopt;
    }
    return confined;
}

// The suite as every run begins with it, whatever the run before did to it: the return may
// remove or replace any file of the suite.
void Lay_Out_Suite(const std::string& suite, const std::string& list,
                   const std::string& point_register) {
    std::filesystem::remove_all(suite);
    const std::string tool = suite + "/Tool";
    const std::string recovery = tool + "/History/Recovery";
    const std::string point = recovery + "/" + std::string(Point_Name);
    std::filesystem::create_directories(suite + "/Manager");
    std::filesystem::create_directories(point);
    Write_Bytes(suite + "/Install.ini",
                "[APP_1]\r\nDir=" + suite + "\r\nName=Tool\r\nVer=1.05\r\nDate=01.06.2012\r\n");
    Write_Bytes(tool + "/Tool.exe", "installed exe");
    Write_Bytes(tool + "/Tool.cfg", "present settings");
    Write_Bytes(point + "/Tool.exe", "saved exe");
    Write_Bytes(point + "/Tool.cfg", "saved settings");
    Write_Bytes(point + "/Recovery.ini", list);
    Write_Bytes(recovery + "/Recovery.ini", point_register);
}

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

void Check_Nothing_Escaped(const Folders& folders) {
    Fuzz_Check(Listing(folders.Canary).empty());
    const std::vector<std::string> beside = Listing(folders.Root);
    Fuzz_Check(beside.size() == 2);
    for (const auto& name : beside) {
        Fuzz_Check(name == "suite" || name == "canary");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folders& folders = The_Folders();
    const auto [list_part, register_part] =
        fuzz_support::Split_Parts(fuzz_support::As_Text(data, size));
    const auto list = Confine_Entries(With_Suite(list_part, folders.Suite), folders.Suite);
    if (!list) {
        return 0;
    }
    Lay_Out_Suite(folders.Suite, *list, With_Suite(register_part, folders.Suite));

    test_support::Scripted_Processes processes;  // no program runs, no time passes
    manager::Manager_State state;
    state.Processes = &processes;
    manager::Manager_Command_Line command_line;
    command_line.Folder_Text = folders.Suite + "/Manager";
    try {
        manager::Start_Manager(state, command_line);
        if (manager::Show_Manager(state) && state.App_Select != 0) {
            const auto& points = state.App_Data[state.App_Select].Points;
            for (std::size_t i = 0; i < points.size(); ++i) {
                if (points[i].Dir == std::string(Point_Name) + "/") {
                    (void)manager::Select_Point(state, static_cast<std::int32_t>(i));
                    (void)manager::Return_To_Point(state, state.App_Select,
                                                   manager::Chosen_Point(state),
                                                   manager::Checked_Point_Files(state));
                    manager::Show_Returned(state);
                    break;
                }
            }
        }
    } catch (const platform::File_Error&) {
        // A file of the suite that cannot be read or written: reported to the technician.
    }
    Check_Nothing_Escaped(folders);
    return 0;
}
