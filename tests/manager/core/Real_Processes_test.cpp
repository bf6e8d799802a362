// The process services with real programs: a stand-in application is started, found, ended,
// replaced by an archived version and started again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "manager/core/Process_Matching.h"
#include "manager/core/Process_Service.h"
#include "manager/core/Slot_Operations.h"
#include "manager/core/Slot_Records.h"
#include "platform/Processes.h"
#include "tests/manager/support/Manager_Fixture.h"

namespace manager {
namespace {

using test_support::Read_Bytes;
using test_support::Suite;

// No other test runs a real program of these names (Tool.exe and Toolbox.exe), so tests
// running side by side never end each other's programs.
const std::string Name = "Tool";

std::size_t Lines_In(const std::string& path) {
    std::ifstream in(path);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

// Polls a condition for up to ten seconds.
template <typename Condition>
bool Eventually(Condition condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class Real_Processes : public ::testing::Test {
  protected:
    void SetUp() override {
        State.Processes = &Processes;
        State.Base_Dir = Tools.Base();
        const std::string app = Tools.Add_Application(Name);
        std::filesystem::copy_file(FAKE_APP, app,
                                   std::filesystem::copy_options::overwrite_existing);
        Tools.Write_Install(Tools.Install_Section(1, Name, "1.04", "31.05.2012"));
        Load_App_Install(State, 1);
        Open_App_History(State, 1);
        State.App_Select = 1;
        Log = Tools.App_Folder(Name) + "/started.log";
    }
    void TearDown() override {
        for (const std::string& program : {Executable(), Box()}) {
            while (Find_Process(Processes, program, true)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }

    std::string Executable() const { return State.App_Data[1].Dir + Name + ".exe"; }
    std::string Box() const { return Tools.Folder / ("box/" + Name + ".exe"); }

    Suite Tools;
    System_Processes Processes;
    Manager_State State;
    std::string Log;
};

TEST_F(Real_Processes, StartFindStopReplaceAndStartAgain) {
    // Another program of the application's name, in another folder.
    std::filesystem::create_directory(Tools.Folder / "box");
    std::filesystem::copy_file(FAKE_APP, Box());
    ASSERT_TRUE(platform::Start_Program(Box(), Tools.Folder / "box"));
    ASSERT_TRUE(Eventually([&] { return Lines_In(Tools.Folder / "box/started.log") == 1; }));

    EXPECT_FALSE(Find_Process(Processes, Executable(), false));
    EXPECT_EQ(Run_Application(State, State.App_Select).Outcome, Run_Outcome::Started);
    ASSERT_TRUE(Eventually([&] { return Lines_In(Log) == 1; }));
    EXPECT_TRUE(Find_Process(Processes, Executable(), false));
    EXPECT_EQ(Run_Application(State, State.App_Select).Outcome, Run_Outcome::Already_Running);

    // The archived version is the same program with a few bytes more.
    std::string archived = Read_Bytes(FAKE_APP) + "version 1.05";
    Tools.Folder.Write(Name + "/History/Application/" + Name + " 1.05 01.06.2012.exe", archived);
    std::filesystem::permissions(State.App_Data[1].History_App_Dir + Name + " 1.05 01.06.2012.exe",
                                 std::filesystem::perms::owner_all);
    const auto result = Set_Version(State, State.App_Select, "1.05", "01.06.2012");
    ASSERT_TRUE(result.Done) << (result.Problems.empty() ? "" : Worded(result.Problems.front()));
    EXPECT_TRUE(result.Was_Running);
    EXPECT_EQ(Read_Bytes(State.App_Data[1].Dir + Name + ".exe"), archived);
    ASSERT_TRUE(Eventually([&] { return Lines_In(Log) == 2; }));
    std::ifstream log(Log);
    std::string first, second;
    std::getline(log, first);
    std::getline(log, second);
    EXPECT_EQ(second, std::to_string(archived.size()));
    EXPECT_NE(first, second);

    // The other program was never touched.
    EXPECT_TRUE(Find_Process(Processes, Box(), false));
    EXPECT_EQ(Lines_In(Tools.Folder / "box/started.log"), 1u);
}

// A plain test: the fixture's clean-up ends every Tool and Toolbox, which must not happen while
// the test above runs beside this one.
TEST(Process_Listing, GivesBareExecutableNames) {
    const auto processes = platform::List_Processes();
    const auto own = platform::Own_Process_Id();
    bool own_listed = false;
    for (const auto& process : processes) {
        EXPECT_FALSE(process.Executable_Name.empty());
        EXPECT_EQ(process.Executable_Name.find('/'), std::string::npos);
        if (process.Id == own) {
            own_listed = true;
            EXPECT_TRUE(platform::Same_Path(process.Executable_Path, platform::Executable_Path()))
                << process.Executable_Path;
        }
    }
    EXPECT_TRUE(own_listed);
}

}  // namespace
}  // namespace manager
