#include "manager/core/Point_Return.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "manager/core/Archive_Names.h"
#include "manager/core/Point_List.h"
#include "manager/core/Slot_Operations.h"
#include "manager/core/Slot_Records.h"
#include "manager/view/App_Panel.h"
#include "platform/Code_Page.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "tests/manager/support/Manager_Fixture.h"
#include "tests/support/Unreadable_File.h"

namespace manager {
namespace {

using test_support::Read_Bytes;
using test_support::Scripted_Processes;
using test_support::Suite;

const platform::Local_Date_Time Moment{2026, 12, 15, 13, 45, 7};
const std::string Stamp = "2026.12.15 13-45-07";
const std::string Point = "2012.05.31 14-05-09";
const std::string Older = "2011.01.01 00-00-00";

TEST(Recovery_Stamp, IsDateBlankTime) {
    EXPECT_EQ(Recovery_Stamp(Moment), Stamp);
    EXPECT_EQ(Recovery_Stamp({2012, 5, 31, 4, 5, 9}), "2012.05.31 04-05-09");
}

// An application with a recovery point of three files: the executable and a settings file in
// the application folder (both saved in the point) and a data file elsewhere (not saved). An
// older registered point holds only the settings file.
class Recovery : public ::testing::Test {
  protected:
    void SetUp() override {
        State.Processes = &Processes;
        State.Base_Dir = Tools.Base();
        Tools.Add_Application("Tool", "present exe");
        Tools.Write_Install(Tools.Install_Section(1, "Tool", "1.04", "31.05.2012"));
        Load_App_Install(State, 1);
        Open_App_History(State, 1);
        State.App_Select = 1;
        App = Tools.App_Folder("Tool");
        Rec = State.App_Data[1].History_Rec_Dir;
        std::filesystem::create_directory(Tools.Folder / "data");
        Data = Tools.Folder / "data";

        Tools.Folder.Write("Tool/config.ini", "present config");
        Tools.Folder.Write("data/Ecu.dat", "present data");
        Write_Point(Point,
                    "[Recovery]\r\nCountner=3\r\n"
                    "[File_1]\r\nDir=" +
                        App +
                        "\r\nName=Tool.exe\r\nDate=01.01.2012\r\nVer=1.00\r\n"
                        "[File_2]\r\nDir=" +
                        App +
                        "\r\nName=config.ini\r\n"
                        "[File_3]\r\nDir=" +
                        Data + "\r\nName=Ecu.dat\r\nDate=02.02.2012\r\n",
                    {{"Tool.exe", "saved exe"}, {"config.ini", "saved config"}});
        Write_Point(
            Older, "[Recovery]\r\nCountner=1\r\n[File_1]\r\nDir=" + App + "\r\nName=config.ini\r\n",
            {{"config.ini", "older config"}});
        Write_Register("[Recovery]\r\nCountner=1\r\n[Dir_1]\r\nName=" + Older + "\r\n");
        Scan_Points(State);
        Show_App(State, 1);
    }

    void Write_Point(const std::string& name, const std::string& list,
                     std::initializer_list<std::pair<const char*, const char*>> copies) {
        std::filesystem::create_directory(Rec + name);
        Tools.Folder.Write("Tool/History/Recovery/" + name + "/Recovery.ini", list);
        for (const auto& [file, bytes] : copies) {
            Tools.Folder.Write("Tool/History/Recovery/" + name + "/" + file, bytes);
        }
    }
    void Write_Register(const std::string& text) {
        Tools.Folder.Write("Tool/History/Recovery/Recovery.ini", text);
    }

    // Shows the named point, as a click in the list of points does.
    text::Problems Choose(const std::string& name) {
        const auto& items = State.View.Rec_Items;
        const auto at = std::find(items.begin(), items.end(), name);
        EXPECT_NE(at, items.end()) << name;
        return Select_Point(State, static_cast<std::int32_t>(at - items.begin()));
    }

    // Return as the window does it: the chosen point and its checked files, then the points
    // listed again.
    Return_Result Return() {
        Return_Result result = Return_To_Point(State, State.App_Select, Chosen_Point(State),
                                               Checked_Point_Files(State));
        if (result.Done) {
            Show_Returned(State);
        }
        return result;
    }

    std::string In_App(const std::string& name) const { return Read_Bytes(App + "/" + name); }
    std::string In_Rec(const std::string& path) const { return Read_Bytes(Rec + path); }

    Suite Tools;
    Scripted_Processes Processes;
    Manager_State State;
    std::string App;
    std::string Rec;
    std::string Data;
};

TEST_F(Recovery, ShowPointListsItsFilesChecked) {
    EXPECT_TRUE(Choose(Point).empty());
    const auto& items = State.View.Point_File_Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Text, "Tool.exe Version : 1.00 Date : 01.01.2012");
    EXPECT_EQ(items[1].Text, "config.ini");
    EXPECT_EQ(items[2].Text, "Ecu.dat Date : 02.02.2012");
    EXPECT_TRUE(items[0].Checked && items[1].Checked && items[2].Checked);
    EXPECT_TRUE(State.View.Rec_Return_Enabled);
    EXPECT_EQ(State.View.Label_Rec_Caption, Point);
    EXPECT_EQ(State.Point_Files_Count, 3);
    EXPECT_EQ(State.Point_Files[2].Dir, Data);
}

TEST_F(Recovery, CheckReturnFollowsTheCheckMarks) {
    Choose(Point);
    for (auto& item : State.View.Point_File_Items) {
        item.Checked = false;
    }
    Check_Return(State);
    EXPECT_FALSE(State.View.Rec_Return_Enabled);
    State.View.Point_File_Items[2].Checked = true;
    Check_Return(State);
    EXPECT_TRUE(State.View.Rec_Return_Enabled);
}

// The operation alone: the point's listing and a copy of the suite, no window state.
TEST_F(Recovery, ReturnWorksOnTheSuiteAlone) {
    manager::Suite suite = State;
    const Point_Files listing = List_Point_Files(Rec, Point, "slot 1 (Tool)");
    ASSERT_TRUE(listing.Problems.empty());
    ASSERT_EQ(listing.Files.size(), 3u);
    EXPECT_EQ(Point_File_Line(listing.Files[0]), "Tool.exe Version : 1.00 Date : 01.01.2012");
    const std::vector<App_History_Record> files{listing.Files[0], listing.Files[1]};
    const auto result = Return_To_Point(suite, 1, Point, files);
    ASSERT_TRUE(result.Done) << (result.Problems.empty() ? "" : Worded(result.Problems.front()));
    EXPECT_EQ(result.Returned, 2);
    EXPECT_EQ(result.New_Point, Stamp);
    EXPECT_EQ(In_App("Tool.exe"), "saved exe");
    EXPECT_EQ(In_App("config.ini"), "saved config");
    EXPECT_EQ(Read_Bytes(Data + "/Ecu.dat"), "present data");  // not asked for
    EXPECT_EQ(In_Rec(Stamp + "/config.ini"), "present config");
    EXPECT_EQ(suite.App_Data[1].Ver, "1.00");  // the point's executable is installed now
    EXPECT_EQ(State.App_Data[1].Ver, "1.04");

    const auto unknown = Return_To_Point(suite, 1, "no such point", files);
    EXPECT_FALSE(unknown.Done);
    ASSERT_EQ(unknown.Problems.size(), 1u);
    EXPECT_NE(Worded(unknown.Problems[0]).find("no recovery point \"no such point\""),
              std::string::npos);
}

TEST_F(Recovery, ReturnSavesThePresentFilesAndPutsThePointBack) {
    Processes.Running = {{7, "Tool.exe", {}}};
    Choose(Point);
    const auto result = Return();
    EXPECT_TRUE(result.Done);
    EXPECT_TRUE(result.Problems.empty()) << Worded(result.Problems.front());

    // The point's copies are back; a file the point does not hold is gone.
    EXPECT_EQ(In_App("Tool.exe"), "saved exe");
    EXPECT_EQ(In_App("config.ini"), "saved config");
    EXPECT_FALSE(platform::File_Exists(Data + "/Ecu.dat"));
    EXPECT_EQ(In_Rec(Point + "/Tool.exe"), "saved exe");

    // The present files went into the new point, listed with the restored entries' versions,
    // but the executable as what it is: the installed version.
    EXPECT_EQ(In_Rec(Stamp + "/Tool.exe"), "present exe");
    EXPECT_EQ(In_Rec(Stamp + "/config.ini"), "present config");
    EXPECT_EQ(In_Rec(Stamp + "/Ecu.dat"), "present data");
    std::string listed = In_Rec(Point + "/Recovery.ini");
    listed.replace(listed.find("Date=01.01.2012\r\nVer=1.00"), 25, "Date=31.05.2012\r\nVer=1.04");
    EXPECT_EQ(In_Rec(Stamp + "/Recovery.ini"), listed);
    EXPECT_EQ(In_Rec("Recovery.ini"), "[Recovery]\r\nCountner=2\r\n[Dir_1]\r\nName=" + Older +
                                          "\r\n[Dir_2]\r\nName=" + Stamp + "\r\n");

    // The older registered point received what it lacked, and kept what it had.
    EXPECT_EQ(In_Rec(Older + "/config.ini"), "older config");
    EXPECT_EQ(In_Rec(Older + "/Tool.exe"), "present exe");
    EXPECT_EQ(In_Rec(Older + "/Ecu.dat"), "present data");
    EXPECT_EQ(In_Rec(Older + "/Recovery.ini"),
              "[Recovery]\r\nCountner=3\r\n[File_1]\r\nDir=" + App +
                  "\r\nName=config.ini\r\n"
                  "[File_2]\r\nDir=" +
                  App +
                  "\r\nName=Tool.exe\r\nDate=31.05.2012\r\nVer=1.04\r\n"
                  "[File_3]\r\nDir=" +
                  Data + "\r\nName=Ecu.dat\r\nDate=02.02.2012\r\n");

    // The executable's entry is the installed version now.
    EXPECT_EQ(Read_Bytes(State.App_Data[1].History_App_Dir + "Application.ini"),
              "[Application]\r\nName=Tool\r\nVer=1.00\r\nDate=01.01.2012\r\n");
    EXPECT_EQ(State.View.Curr_Ver_Caption, "1.00");

    // The new point is listed, the panel refilled, and the program runs again.
    EXPECT_NE(std::find(State.View.Rec_Items.begin(), State.View.Rec_Items.end(), Stamp),
              State.View.Rec_Items.end());
    EXPECT_TRUE(State.View.Point_File_Items.empty());
    EXPECT_FALSE(State.View.Rec_Return_Enabled);
    EXPECT_EQ(Processes.Terminated, (std::vector<std::int64_t>{7}));
    EXPECT_EQ(Processes.Started.size(), 1u);
}

// A version chosen in the boxes but not set is not what is installed: the saved executable is
// filed as the installed version all the same.
TEST_F(Recovery, SavedExecutableIsFiledAsTheInstalledVersionWhateverIsChosen) {
    Tools.Folder.Write("Tool/History/Application/Tool 2.00 01.01.2020.exe", "archived");
    Scan_Versions(State);
    Show_App(State, 1);
    State.View.Ver_Text = "2.00";
    Select_Version(State);
    ASSERT_TRUE(State.View.App_Set_Enabled);
    Show_App(State, 1);  // another slot and back
    EXPECT_EQ(State.View.Curr_Ver_Caption, "1.04");
    Choose(Point);
    ASSERT_TRUE(Return().Done);
    const platform::Profile_File saved(Rec + Stamp + "/Recovery.ini");
    EXPECT_EQ(saved.Read_String("File_1", "Name", ""), "Tool.exe");
    EXPECT_EQ(saved.Read_String("File_1", "Ver", ""), "1.04");
    EXPECT_EQ(saved.Read_String("File_1", "Date", ""), "31.05.2012");
    EXPECT_EQ(In_Rec(Stamp + "/Tool.exe"), "present exe");
}

#ifndef _WIN32
// A point list saved as UTF-16 names its files' folders in any script; they are put back there.
TEST_F(Recovery, UTF16ListWithACyrillicFolderIsPutBack) {
    const std::string data = "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5";
    std::filesystem::create_directory(Tools.Folder / data);
    Tools.Folder.Write(data + "/e.ini", "e now");
    const std::string point = "2012.06.01 08-00-00";
    Write_Point(
        point,
        "\xFF\xFE" + platform::UTF8_To_UTF16LE("[Recovery]\r\nCountner=1\r\n[File_1]\r\nDir=" +
                                               Tools.Folder / data + "\r\nName=e.ini\r\n"),
        {{"e.ini", "e then"}});
    Scan_Points(State);
    Show_App(State, 1);
    EXPECT_TRUE(Choose(point).empty());
    const auto result = Return();
    EXPECT_TRUE(result.Done);
    EXPECT_TRUE(result.Problems.empty()) << Worded(result.Problems.front());
    EXPECT_EQ(Read_Bytes(Tools.Folder / (data + "/e.ini")), "e then");
    EXPECT_EQ(In_Rec(Stamp + "/e.ini"), "e now");
}
#endif

// An executable that could not be put back is still the installed one: the slot's record and
// "Application.ini" keep its version, so a later switch archives it under its own name.
TEST_F(Recovery, ExecutableNotPutBackKeepsTheInstalledVersion) {
    std::filesystem::permissions(App + "/Tool.exe", std::filesystem::perms::owner_read);
    Choose(Point);
    const auto result = Return();
    std::filesystem::permissions(App + "/Tool.exe", std::filesystem::perms::owner_all);
    EXPECT_EQ(result.Not_Returned, 1);
    EXPECT_EQ(In_App("Tool.exe"), "present exe");
    EXPECT_EQ(State.App_Data[1].Ver, "1.04");
    EXPECT_EQ(Read_Bytes(State.App_Data[1].History_App_Dir + "Application.ini"),
              "[Application]\r\nName=Tool\r\nVer=1.04\r\nDate=31.05.2012\r\n");
}

TEST_F(Recovery, OnlyCheckedFilesAreTouched) {
    Choose(Point);
    State.View.Point_File_Items[0].Checked = false;
    State.View.Point_File_Items[2].Checked = false;
    std::filesystem::remove(App + "/config.ini");  // a present file that is missing
    ASSERT_TRUE(Return().Done);
    EXPECT_EQ(In_App("Tool.exe"), "present exe");
    EXPECT_EQ(In_App("config.ini"), "saved config");
    EXPECT_EQ(Read_Bytes(Data + "/Ecu.dat"), "present data");
    // Listed in the new point, though it holds no copy of it.
    EXPECT_FALSE(platform::File_Exists(Rec + Stamp + "/config.ini"));
    EXPECT_EQ(In_Rec(Stamp + "/Recovery.ini"),
              "[Recovery]\r\nCountner=1\r\n[File_1]\r\nDir=" + App + "\r\nName=config.ini\r\n");
    EXPECT_TRUE(Processes.Started.empty());  // it was not running
}

// Two returns in one second: the second point takes a number, so neither overwrites the
// present files the first one saved, and the register lists both.
TEST_F(Recovery, TwoReturnsInOneSecondMakeTwoPoints) {
    Choose(Point);
    State.View.Point_File_Items[0].Checked = false;
    State.View.Point_File_Items[2].Checked = false;
    ASSERT_TRUE(Return().Done);
    Tools.Folder.Write("Tool/config.ini", "changed config");
    Choose(Point);
    State.View.Point_File_Items[0].Checked = false;
    State.View.Point_File_Items[2].Checked = false;
    const auto second = Return();
    ASSERT_TRUE(second.Done);
    EXPECT_EQ(second.New_Point, Stamp + " 2");
    EXPECT_EQ(In_Rec(Stamp + "/config.ini"), "present config");
    EXPECT_EQ(In_Rec(Stamp + " 2/config.ini"), "changed config");
    EXPECT_EQ(In_Rec("Recovery.ini"), "[Recovery]\r\nCountner=3\r\n[Dir_1]\r\nName=" + Older +
                                          "\r\n[Dir_2]\r\nName=" + Stamp +
                                          "\r\n[Dir_3]\r\nName=" + Stamp + " 2\r\n");
}

// One manager at a time changes an application: while another holds its lock, a return waits
// a while and then changes nothing.
TEST_F(Recovery, AnotherManagerAtWorkRefusesTheReturn) {
    State.Lock_Wait = std::chrono::milliseconds(50);
    const auto held = platform::File_Lock::Take(Application_Lock_Path(State.App_Data[1]),
                                                std::chrono::seconds(1));
    ASSERT_TRUE(held.has_value());
    Processes.Running = {{7, "Tool.exe", {}}};
    Choose(Point);
    const auto result = Return();
    EXPECT_FALSE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find("another manager is working on this application"),
              std::string::npos);
    EXPECT_TRUE(Processes.Terminated.empty());
    EXPECT_EQ(In_App("config.ini"), "present config");
    EXPECT_FALSE(platform::Folder_Exists(Rec + Stamp));
}

TEST_F(Recovery, NothingCheckedStillMakesAndRegistersAnUnlistedPoint) {
    Choose(Point);
    for (auto& item : State.View.Point_File_Items) {
        item.Checked = false;
    }
    ASSERT_TRUE(Return().Done);
    EXPECT_TRUE(platform::Folder_Exists(Rec + Stamp));
    EXPECT_FALSE(platform::File_Exists(Rec + Stamp + "/Recovery.ini"));
    EXPECT_NE(In_Rec("Recovery.ini").find("Name=" + Stamp), std::string::npos);
    EXPECT_EQ(std::find(State.View.Rec_Items.begin(), State.View.Rec_Items.end(), Stamp),
              State.View.Rec_Items.end());
}

TEST_F(Recovery, PresentFileThatCannotBeSavedIsLeftAlone) {
    // A present config.ini that cannot be read cannot be saved.
    const std::string config = test_support::Native(App + "/config.ini");
    std::filesystem::remove(config);
    Choose(Point);
    Return_Result result;
    {
        const test_support::Unreadable_File held(config);
        result = Return();
    }
    EXPECT_TRUE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find(config), std::string::npos);
    EXPECT_EQ(result.Returned, 2);
    EXPECT_EQ(result.Not_Returned, 1);
    EXPECT_EQ(result.Not_Saved, 1);
#ifdef _WIN32
    EXPECT_EQ(In_App("config.ini"), "held");  // not replaced by the point's copy
#else
    EXPECT_TRUE(std::filesystem::is_fifo(config));
#endif
    EXPECT_EQ(In_App("Tool.exe"), "saved exe");  // the other entries went on
    EXPECT_FALSE(platform::File_Exists(Data + "/Ecu.dat"));
    EXPECT_EQ(In_Rec(Stamp + "/Recovery.ini").find("config.ini"), std::string::npos);
}

TEST_F(Recovery, ProgramThatDoesNotStopLeavesEverythingAsItWas) {
    Processes.Running = {{7, "tool.EXE", {}}};
    Processes.Refuses_To_Die = true;
    Choose(Point);
    const auto result = Return();
    EXPECT_FALSE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find("did not stop"), std::string::npos);
    EXPECT_FALSE(platform::Folder_Exists(Rec + Stamp));
    EXPECT_EQ(In_App("config.ini"), "present config");
    EXPECT_EQ(In_Rec("Recovery.ini"),
              "[Recovery]\r\nCountner=1\r\n[Dir_1]\r\nName=" + Older + "\r\n");
}

TEST_F(Recovery, NamesThatLeaveTheirFolderAreSkippedAndReported) {
    Write_Point(Point,
                "[Recovery]\r\nCountner=3\r\n"
                "[File_1]\r\nDir=" +
                    App +
                    "\r\nName=../../Install.ini\r\n"
                    "[File_2]\r\nDir=" +
                    App +
                    "\r\nName=config.ini\r\n"
                    "[File_3]\r\nDir=" +
                    App + "\r\nName=..\r\n",
                {});
    Write_Register("[Recovery]\r\nCountner=2\r\n[Dir_1]\r\nName=../../..\r\n[Dir_2]\r\nName=" +
                   Older + "\r\n");
    const text::Problems shown = Choose(Point);
    EXPECT_EQ(shown.size(), 2u);
    ASSERT_EQ(State.View.Point_File_Items.size(), 1u);
    EXPECT_EQ(State.View.Point_File_Items[0].Text, "config.ini");
    const auto result = Return();
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find("Dir_1"), std::string::npos);
    EXPECT_EQ(Read_Bytes(Tools.Folder / "Install.ini").find("Countner"), std::string::npos);
    EXPECT_EQ(In_Rec(Older + "/config.ini"), "older config");
    EXPECT_EQ(In_Rec(Stamp + "/config.ini"), "present config");
    EXPECT_EQ(In_App("config.ini"), "saved config");
}

TEST_F(Recovery, InvalidRegisterIsReportedAndLeftAsItIs) {
    const std::string broken = "[Recovery]\r\nCountner=99999\r\n[Dir_1]\r\nName=" + Older + "\r\n";
    Write_Register(broken);
    Choose(Point);
    const auto result = Return();
    EXPECT_TRUE(result.Done);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(Worded(result.Problems[0]).find("99999"), std::string::npos);
    EXPECT_EQ(In_Rec("Recovery.ini"), broken);
    EXPECT_EQ(In_App("config.ini"), "saved config");
    EXPECT_EQ(result.New_Point, Stamp);
}

TEST_F(Recovery, PointWithoutUsableEntriesCannotBeReturnedTo) {
    Write_Point(Point, "[Recovery]\r\nCountner=1\r\n[File_1]\r\nDir=" + App + "\r\nName=..\r\n",
                {});
    EXPECT_EQ(Choose(Point).size(), 1u);
    EXPECT_TRUE(State.View.Point_File_Items.empty());
    EXPECT_FALSE(State.View.Rec_Return_Enabled);
}

TEST_F(Recovery, HugeCountsAreInvalidLists) {
    Write_Point(Point, "[Recovery]\r\nCountner=20000\r\n[File_1]\r\nName=config.ini\r\n", {});
    const text::Problems shown = Choose(Point);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(Worded(shown[0]).find("20000"), std::string::npos);
    EXPECT_TRUE(State.View.Point_File_Items.empty());
    EXPECT_EQ(State.Point_Files_Count, 0);
}

// An empty folder would put the file at the root, a relative one in the manager's working
// folder: such entries are skipped and reported like names that leave their folder.
TEST_F(Recovery, EntriesWhoseFolderIsNotAbsoluteAreSkippedAndReported) {
    Write_Point(Point,
                "[Recovery]\r\nCountner=3\r\n"
                "[File_1]\r\nDir=\r\nName=config.ini\r\n"
                "[File_2]\r\nDir=relative/folder\r\nName=config.ini\r\n"
                "[File_3]\r\nDir=" +
                    App + "\r\nName=config.ini\r\n",
                {{"config.ini", "saved config"}});
    const text::Problems shown = Choose(Point);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(Worded(shown[0]).find("File_1 has the folder \"\", not an absolute path"),
              std::string::npos);
    EXPECT_NE(Worded(shown[1]).find("File_2 has the folder \"relative/folder\""),
              std::string::npos);
    ASSERT_EQ(State.View.Point_File_Items.size(), 1u);
    const auto result = Return();
    EXPECT_TRUE(result.Done);
    EXPECT_TRUE(result.Problems.empty());
    EXPECT_EQ(In_App("config.ini"), "saved config");
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

// A register that has grown large by use keeps taking points, and what the manager writes it
// reads back: 10000 entries become 10001, then 10002.
TEST_F(Recovery, LargeRegistersKeepTakingPoints) {
    std::string names;
    for (int k = 1; k <= 10000; ++k) {
        names += "[Dir_" + std::to_string(k) + "]\r\nName=" + Older + "\r\n";
    }
    Write_Register("[Recovery]\r\nCountner=10000\r\n" + names);
    for (const int registered : {10001, 10002}) {
        SCOPED_TRACE(registered);
        Choose(Point);
        const auto result = Return();
        EXPECT_TRUE(result.Done);
        EXPECT_TRUE(result.Problems.empty()) << Worded(result.Problems.front());
        const platform::Profile_File register_list(Rec + "Recovery.ini");
        EXPECT_EQ(register_list.Read("Recovery", "Countner"), std::to_string(registered));
        EXPECT_EQ(register_list.Read("Dir_" + std::to_string(registered), "Name"),
                  registered == 10001 ? Stamp : Stamp + " 2");
    }
}

// Counts the file's sections cannot back mark a damaged register, whatever their size (one
// above its entries among them): each is reported, and the register is left as it is.
TEST_F(Recovery, CountsBeyondTheFileAreReportedAlike) {
    for (const std::string count : {"2", "3", "20000", "2147483647", "99999999999"}) {
        SCOPED_TRACE(count);
        const std::string broken =
            "[Recovery]\r\nCountner=" + count + "\r\n[Dir_1]\r\nName=" + Older + "\r\n";
        Write_Register(broken);
        Choose(Point);
        const auto result = Return();
        EXPECT_TRUE(result.Done);
        ASSERT_EQ(result.Problems.size(), 1u);
        EXPECT_NE(
            Worded(result.Problems[0]).find("\"Countner\" is " + count + ", more entries than"),
            std::string::npos)
            << Worded(result.Problems[0]);
        EXPECT_EQ(In_Rec("Recovery.ini"), broken);
    }
}

}  // namespace
}  // namespace manager
