/*
 * Drives the application panel without a window: the tests prepare a Manager_State, call the
 * panel's functions on it and read the outcome from State.View. Scanning turns the history folders
 * on disk into the slot's lists of versions and points, Show_App turns those lists into box items,
 * labels and a caption, and the Select functions take the text in a box as the user's pick. Box
 * texts are therefore both input and output: a text that is no item is replaced by the last
 * accepted one.
 */
#include "manager/view/App_Panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "manager/core/Slot_Operations.h"
#include "manager/core/Slot_Records.h"
#include "tests/manager/support/Manager_Fixture.h"

namespace manager {
namespace {

using test_support::Scripted_Processes;
using test_support::Suite;

// Starts each test with "Tool" 1.04 of 31.05.2012 installed in slot 1. No test archives a 1.04, so
// the installed version and a chosen one can be told apart in the checks.
class Panel : public ::testing::Test {
  protected:
    void SetUp() override {
        State.Processes = &Processes;
        State.Base_Dir = Tools.Base();
        Tools.Add_Application("Tool");
        // The install record has to be written before Load_App_Install is called for the slot, and
        // the history is opened last; the scan test takes both history paths from the slot
        // afterwards.
        Tools.Write_Install(Tools.Install_Section(1, "Tool", "1.04", "31.05.2012"));
        Load_App_Install(State, 1);
        Open_App_History(State, 1);
    }

    // Versions as the archive folder would list them, in this order.
    void Archive(std::initializer_list<std::pair<const char*, const char*>> versions) {
        auto& slot = State.App_Data[1];
        slot.Versions.clear();
        for (const auto& [ver, date] : versions) {
            slot.Versions.push_back({"", "Tool", ver, date});
        }
        // The count is a field of its own and does not follow the vector, so it must be set again
        // whenever the list changes.
        slot.Versions_Count = static_cast<std::int32_t>(slot.Versions.size());
    }

    Suite Tools;
    Scripted_Processes Processes;
    // Declared after Processes and so destroyed before it, as State keeps a pointer to that
    // member.
    Manager_State State;
};

// A file name such as "Tool 1.00 01.01.2012.exe" is split into name, version and date, without the
// extension. The name need not be the slot's own, so "Other" is listed too, while "notes.txt" is
// left out.
TEST_F(Panel, ScansArchivedVersionsAndRecoveryPoints) {
    const std::string app = State.App_Data[1].History_App_Dir;
    const std::string rec = State.App_Data[1].History_Rec_Dir;
    for (const char* name : {"Tool 1.00 01.01.2012.exe", "Tool 1.01 03.03.2012.exe",
                             "Other 2.00 05.05.2015.exe", "notes.txt"}) {
        Tools.Folder.Write("Tool/History/Application/" + std::string(name), "x");
    }
    std::filesystem::create_directory(app + "Folder 3.00 06.06.2016.exe");  // listed as well
    // Of these four folders two count as points: "no list" has no Recovery.ini, and ".hidden" is
    // passed over although it has one.
    for (const char* point : {"2012.05.31 14-05-09", "no list", ".hidden", "2013.01.01 00-00-00"}) {
        // The paths are joined without a separator, so History_Rec_Dir must end in one, and the
        // folder must exist already because create_directory makes a single level.
        std::filesystem::create_directory(rec + point);
        if (std::string(point) != "no list") {
            Tools.Folder.Write("Tool/History/Recovery/" + std::string(point) + "/Recovery.ini", "");
        }
    }
    Tools.Folder.Write("Tool/History/Recovery/loose file", "");
    Scan_Versions(State);
    Scan_Points(State);
    const auto& slot = State.App_Data[1];
    ASSERT_EQ(slot.Versions_Count, 4);
    std::vector<std::string> versions;
    for (const auto& v : slot.Versions) {
        versions.push_back(v.Name + "|" + v.Ver + "|" + v.Date + "|" + v.Dir);
    }
    // Both lists in the order of the names without regard to case, as on NTFS.
    EXPECT_EQ(versions,
              (std::vector<std::string>{"Folder|3.00|06.06.2016|", "Other|2.00|05.05.2015|",
                                        "Tool|1.00|01.01.2012|", "Tool|1.01|03.03.2012|"}));
    // An assertion that ends the test, since the next lines index the first two points.
    ASSERT_EQ(slot.Points_Count, 2);
    EXPECT_EQ((std::vector<std::string>{slot.Points[0].Dir, slot.Points[1].Dir}),
              (std::vector<std::string>{test_support::Native("2012.05.31 14-05-09/"),
                                        test_support::Native("2013.01.01 00-00-00/")}));
    // Slots that were never opened keep empty lists.
    EXPECT_EQ(State.App_Data[2].Versions_Count, 0);
}

TEST_F(Panel, ShowAppFillsTheBoxesOncePerVersion) {
    Archive({{"1.00", "01.01.2012"}, {"1.00", "02.02.2012"}, {"1.01", "03.03.2012"}});
    State.App_Data[1].Points = {{"2012.05.31 14-05-09/", "", "", ""}};
    State.App_Data[1].Points_Count = 1;
    // Leftovers of an earlier selection, set so that the checks below can show that Show_App
    // clears them.
    State.View.Point_File_Items = {{"old", true}};
    State.View.Rec_Return_Enabled = true;
    State.MNG_Title = "Manager";
    Show_App(State, 1);
    const auto& view = State.View;
    EXPECT_EQ(State.App_Select, 1);
    EXPECT_TRUE(view.Panel_APP_Visible);
    EXPECT_EQ(view.Caption, "Manager - Tool");
    EXPECT_EQ(view.Pressed_Button, 0);  // no button row
    EXPECT_EQ(view.Ver_Items, (std::vector<std::string>{"1.00", "1.01"}));
    EXPECT_TRUE(view.Date_Items.empty());  // the installed 1.04 was never archived
    EXPECT_EQ(view.Ver_Text, "");
    EXPECT_EQ(view.Date_Text, "");
    EXPECT_EQ(view.Curr_Ver_Caption, "1.04");
    EXPECT_EQ(view.Curr_Date_Caption, "31.05.2012");
    EXPECT_FALSE(view.Rec_Return_Enabled);
    EXPECT_EQ(view.Rec_Items, (std::vector<std::string>{"2012.05.31 14-05-09"}));
    EXPECT_TRUE(view.Point_File_Items.empty());

    // Slot 0 means no application: the panel is hidden and the caption falls back to the bare
    // title. The reference view still refers to State.View, so it sees this second call.
    Show_App(State, 0);
    EXPECT_FALSE(view.Panel_APP_Visible);
    EXPECT_EQ(view.Caption, "Manager");
}

// Follows one selection from empty to accepted to refused. Picking 1.00 lists its two dates and
// takes the first, 01.01.2012, at once, which is enough to enable the set button.
TEST_F(Panel, ChoosingAVersionFillsItsDatesAndEnablesSet) {
    Archive({{"1.00", "01.01.2012"}, {"1.00", "02.02.2012"}, {"1.01", "03.03.2012"}});
    Show_App(State, 1);
    auto& view = State.View;
    EXPECT_FALSE(view.App_Set_Enabled);  // nothing chosen yet
    view.Ver_Text = "1.0";               // typed, not an item: nothing to put back yet
    Select_Version(State);
    EXPECT_EQ(view.Ver_Text, "");
    EXPECT_FALSE(view.App_Set_Enabled);

    view.Ver_Text = "1.00";
    Select_Version(State);
    EXPECT_EQ(view.Date_Items, (std::vector<std::string>{"01.01.2012", "02.02.2012"}));
    EXPECT_EQ(view.Date_Text, "01.01.2012");
    EXPECT_EQ(view.Chosen_Ver, "1.00");
    EXPECT_EQ(view.Chosen_Date, "01.01.2012");
    EXPECT_TRUE(view.App_Set_Enabled);

    view.Date_Text = "02.02.2012";
    Select_Date(State);
    EXPECT_EQ(view.Chosen_Date, "02.02.2012");

    // This date is archived, but for 1.01, so it is refused under 1.00 and the box returns to
    // 02.02.2012.
    view.Date_Text = "03.03.2012";  // a date of another version
    Select_Date(State);
    EXPECT_EQ(view.Date_Text, "02.02.2012");
    EXPECT_EQ(view.Chosen_Date, "02.02.2012");

    // Items must match whole: "1.0" is merely the beginning of "1.00". This time there is an
    // accepted version to put back, so the button stays enabled.
    view.Ver_Text = "1.0";  // typed, not an item
    Select_Version(State);
    EXPECT_EQ(view.Ver_Text, "1.00");
    EXPECT_TRUE(view.App_Set_Enabled);
}

// Choosing changes no record: the installed version stays the one "Application.ini" names,
// in the labels and in the slot, also after the slot is shown again.
TEST_F(Panel, ChoosingLeavesTheInstalledVersionAlone) {
    Archive({{"1.00", "01.01.2012"}});
    Show_App(State, 1);
    State.View.Ver_Text = "1.00";
    Select_Version(State);
    const auto& slot = State.App_Data[1];
    EXPECT_EQ(slot.Ver, "1.04");
    EXPECT_EQ(slot.Date, "31.05.2012");
    Show_App(State, 1);
    EXPECT_EQ(State.View.Curr_Ver_Caption, "1.04");
    EXPECT_EQ(State.View.Curr_Date_Caption, "31.05.2012");
    EXPECT_EQ(State.View.Ver_Text, "");
    EXPECT_FALSE(State.View.App_Set_Enabled);  // the choice went with the boxes' texts
}

// Index -1 stands for no selection. The previous point number 3 and its file list stay as they
// were, and the returned text is empty.
TEST_F(Panel, NoPointChosenOnlyDisablesTheReturn) {
    State.Point_Select = 3;
    State.View.Rec_Return_Enabled = true;
    State.View.Point_File_Items = {{"a", true}};
    EXPECT_TRUE(Select_Point(State, -1).empty());
    EXPECT_FALSE(State.View.Rec_Return_Enabled);
    EXPECT_EQ(State.Point_Select, 3);
    EXPECT_EQ(State.View.Point_File_Items.size(), 1u);
}

// With its button flag set, slot 1 gives Pressed_Button 1; without the flag, as in the test of the
// boxes above, it gives 0.
TEST_F(Panel, PressesTheButtonOfTheShownSlot) {
    State.App_Buttons[1] = true;
    Show_App(State, 1);
    EXPECT_EQ(State.View.Pressed_Button, 1);
}

}  // namespace
}  // namespace manager
