#include "manager/core/Process_Matching.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/manager/support/Manager_Fixture.h"

namespace manager {
namespace {

using test_support::Native;
using test_support::Scripted_Processes;
using test_support::Temp_Folder;

// Where the system tells a process's path, the path alone decides: the same name elsewhere
// is another program.
TEST(Find_Process, MatchesThePathWhereItIsKnown) {
    Temp_Folder folder;
    const std::string tool = folder.Write("Tool.exe", "");
    std::filesystem::create_directory(folder / "Other");
    folder.Write("Other/Tool.exe", "");
    struct Case {
        std::string Path;  // of the running process
        bool Found;
    };
    const Case cases[] = {
        {tool, true},
        {folder / "Other/Tool.exe", false},
        {folder / "Toolbox.exe", false},
        {Native(folder.Path() + "/Other/../Tool.exe"), true},
        {"", true},  // unknown: by name
    };
    for (const auto& c : cases) {
        Scripted_Processes processes;
        processes.Running = {{5, "Tool.exe", c.Path}};
        EXPECT_EQ(Find_Process(processes, tool, false), c.Found) << c.Path;
    }
}

// A process whose path the system does not tell is matched by its executable's name.
TEST(Find_Process, MatchesTheWholeNameWithOrWithoutExtensionWhereThePathIsUnknown) {
    struct Case {
        const char* Executable;
        const char* Program;
        bool Found;
    };
    const Case cases[] = {
        {"Tool.exe", "Tool.exe", true},
        {"TOOL.EXE", "tool.exe", true},
        {"Tool", "Tool.exe", true},
        {"tool.sh", "TOOL.exe", true},
        {"Toolbox.exe", "Tool.exe", false},
        {"MyTool.exe", "Tool.exe", false},
        {"Tool.old.exe", "Tool.exe", false},
        {"T\xD6OL.exe", "t\xF6ol.exe", false},  // only ASCII letters fold
        {"Tool.exe", "", false},
        {"Tool.exe", " .exe", false},
    };
    for (const auto& c : cases) {
        Scripted_Processes processes;
        processes.Running = {{5, c.Executable, {}}};
        EXPECT_EQ(Find_Process(processes, Native(std::string("/suite/Tool/") + c.Program), false),
                  c.Found)
            << c.Executable << " for " << c.Program;
    }
}

TEST(Find_Process, EndsOnlyTheFirstMatchAndNeverItself) {
    Scripted_Processes processes;
    processes.Own = 3;
    processes.Running = {
        {3, "Tool.exe", {}}, {4, "Toolbox.exe", {}}, {5, "tool.exe", {}}, {6, "Tool", {}}};
    const std::string tool = Native("/suite/Tool/Tool.exe");
    EXPECT_TRUE(Find_Process(processes, tool, true));
    EXPECT_EQ(processes.Terminated, (std::vector<std::int64_t>{5}));
    EXPECT_TRUE(Find_Process(processes, tool, false));  // the second one still runs
    EXPECT_EQ(processes.Terminated.size(), 1u);
    EXPECT_FALSE(Find_Process(processes, "", true));
    EXPECT_EQ(processes.Terminated.size(), 1u);
}

}  // namespace
}  // namespace manager
