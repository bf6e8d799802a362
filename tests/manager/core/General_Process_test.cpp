/*
 * Checks Find_Process against a scripted process list: which names count as a match, and which one
 * process is ended when that is asked for. The last argument switches between merely looking and
 * ending the match.
 */
#include "manager/core/General_Process.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/manager/support/Manager_Fixture.h"

namespace manager {
namespace {

using test_support::Scripted_Processes;

TEST(Find_Process, MatchesTheWholeNameWithOrWithoutExtension) {
    struct Case {
        const char* Executable;
        const char* Name;
        bool Found;
    };
    const Case cases[] = {
        {"Tool.exe", "Tool", true},
        {"TOOL.EXE", "tool", true},
        {"Tool", "Tool", true},
        {"tool.sh", "TOOL", true},
        {"Toolbox.exe", "Tool", false},
        {"Tool.exe", "Tool.exe", true},
        {"MyTool.exe", "Tool", false},
        {"Tool.old.exe", "Tool", false},
        {"T\xD6OL.exe", "t\xF6ol", false},  // only ASCII letters fold
        {"Tool.exe", "", false},
        {"Tool.exe", "  ", false},
    };
    for (const auto& c : cases) {
        Scripted_Processes processes;
        processes.Running = {{5, c.Executable}};
        EXPECT_EQ(Find_Process(processes, c.Name, false), c.Found)
            << c.Executable << " for " << c.Name;
    }
}

TEST(Find_Process, EndsOnlyTheFirstMatchAndNeverItself) {
    Scripted_Processes processes;
    processes.Own = 3;
    // Process 3 matches by name but is the caller's own, and 4 only shares the first letters, so 5
    // is the first one that may be ended. Process 6 matches too and has to survive.
    processes.Running = {{3, "Tool.exe"}, {4, "Toolbox.exe"}, {5, "tool.exe"}, {6, "Tool"}};
    EXPECT_TRUE(Find_Process(processes, "Tool", true));
    EXPECT_EQ(processes.Terminated, (std::vector<std::int64_t>{5}));
    EXPECT_TRUE(Find_Process(processes, "Tool", false));  // the second one still runs
    EXPECT_EQ(processes.Terminated.size(), 1u);
    // An empty name matches nothing even when ending is requested, so the count stays at one.
    EXPECT_FALSE(Find_Process(processes, "", true));
    EXPECT_EQ(processes.Terminated.size(), 1u);
}

}  // namespace
}  // namespace manager
