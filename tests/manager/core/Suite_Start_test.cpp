/*
 * Follows the start from the arguments to the shown window. Read_Command_Line yields a slot and a
 * folder text, Set_Program_Folders splits the folder, Start_Manager loads and opens the slots, and
 * Show_Manager builds the texts and the button row from what the start left in the same
 * Manager_State. The first tests and the last ones call single functions with plain values, while
 * Start_Manager_Test runs the chain on a suite of real files. Slot 0 stands for no selection
 * throughout, and without an opened slot Show_Manager returns nothing.
 */
#include "manager/core/Suite_Start.h"
#include "manager/view/Manager_Window.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/manager/support/Manager_Fixture.h"
#include "tests/support/Temp_Folder.h"

namespace {

using namespace manager;
using test_support::Native;
using test_support::Suite;

namespace fs = std::filesystem;

// ----- Command line and folders -----

struct Command_Line_Case {
    // Without the program's own name: the first entry is already the slot.
    std::vector<std::string> Arguments;
    std::uint8_t App_Select;
    std::string Folder_Text;
    // Defaults to false, so only the rows with a wrong slot spell it out.
    bool Error = false;
};

// With fewer than two arguments the line is ignored, even a lone x, and the current folder is
// used. Otherwise the first is the slot, from 0 to 5, and the rest are joined with blanks and
// trimmed: "/srv/Program" and "Files/Suite/App" give "/srv/Program Files/Suite/App". The row with
// 258 guards the range check: cut to eight bits it would pass as slot 2. An empty folder stays
// empty and is not replaced by the current one.
TEST(Read_Command_Line, TakesASlotAndAFolderFromTwoOrMoreArguments) {
    const std::string current = "/srv/suite/manager";
    const std::vector<Command_Line_Case> cases = {
        {{}, 0, current},
        {{"3"}, 0, current},
        {{"x"}, 0, current},
        {{"2", "/srv/Program", "Files/Suite/App"}, 2, "/srv/Program Files/Suite/App"},
        {{"2", "/srv/Program Files/Suite/App"}, 2, "/srv/Program Files/Suite/App"},
        {{"2", "  /srv/app ", " "}, 2, "/srv/app"},
        {{"0", "/srv/app"}, 0, "/srv/app"},
        {{"5", "/srv/app"}, 5, "/srv/app"},
        {{"$2", "/srv/app"}, 2, "/srv/app"},
        {{"6", "/srv/app"}, 0, "/srv/app", true},
        {{"9", "/srv/app"}, 0, "/srv/app", true},
        {{"258", "/srv/app"}, 0, "/srv/app", true},
        {{"-1", "/srv/app"}, 0, "/srv/app", true},
        {{"2", ""}, 2, ""},
        {{"x", "/srv/app"}, 0, "/srv/app", true},
        {{"2a", "/srv/app"}, 0, "/srv/app", true},
        {{"", "/srv/app"}, 0, "/srv/app", true},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& argument : c.Arguments) {
            // The brackets make empty and blank arguments visible in a failure message.
            shown += "[" + argument + "]";
        }
        SCOPED_TRACE(shown);
        const Manager_Command_Line line = Read_Command_Line(c.Arguments, current);
        EXPECT_EQ(line.App_Select, c.App_Select);
        EXPECT_EQ(line.Folder_Text, c.Folder_Text);
        EXPECT_EQ(line.Error.has_value(), c.Error);
    }
}

// A folder given on the command line must be one: a mistyped one would manage the suite above it.
TEST(Check_Given_Folder, AGivenFolderThatIsNoneMakesTheLineWrong) {
    const test_support::Temp_Folder temp;
    const std::string missing = temp / "Nope";
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;
    };
    // In the third row both the slot and the folder are wrong: the slot's error is found first and
    // the folder check must not replace it.
    const std::vector<Case> cases = {
        {{"1", temp.Path()}, ""},
        {{"1", missing}, "'" + missing + "' is no folder"},
        {{"x", missing}, "'x' is not a slot number"},
        {{}, ""},  // the current folder, not given
    };
    for (const auto& c : cases) {
        // The missing folder also serves as the current one, so the row without arguments shows
        // that a folder nobody gave is not checked.
        Manager_Command_Line line = Read_Command_Line(c.Arguments, missing);
        Check_Given_Folder(line);
        EXPECT_EQ(line.Error ? Worded(*line.Error) : "", c.Error);
    }
}

// Base_Dir keeps the separator at which the text is split, and Program_Dir gets one added.
// "/manager" gives "/" and "/manager/"; without a separator Base_Dir is empty, and an empty text
// still gives a Program_Dir of one separator.
TEST(Set_Program_Folders, SplitsAtTheLastSeparator) {
    struct Case {
        std::string Folder_Text;
        std::string Base_Dir;
        std::string Program_Dir;
    };
    for (const Case& c : {
             Case{Native("/srv/suite/manager"), Native("/srv/suite/"),
                  Native("/srv/suite/manager/")},
             Case{Native("/srv/Program Files/Suite/App"), Native("/srv/Program Files/Suite/"),
                  Native("/srv/Program Files/Suite/App/")},
             Case{Native("/manager"), Native("/"), Native("/manager/")},
             Case{"manager", "", Native("manager/")},
             Case{"", "", Native("/")},
         }) {
        Manager_State state;
        Set_Program_Folders(state, c.Folder_Text);
        EXPECT_EQ(state.Base_Dir, c.Base_Dir) << c.Folder_Text;
        EXPECT_EQ(state.Program_Dir, c.Program_Dir) << c.Folder_Text;
    }
}

// ----- Start-up and showing on a real suite -----

struct Start_Manager_Test : ::testing::Test {
    // Takes only valid lines; a test of a wrong line has to call Start_Manager itself. A failed
    // assertion leaves this helper but not the test that called it.
    void Start(const std::vector<std::string>& arguments) {
        const Manager_Command_Line line = Read_Command_Line(arguments, "/nowhere");
        ASSERT_FALSE(line.Error);
        Start_Manager(State, line);
    }
    // Started without a slot from the manager's own folder.
    void Start() { Start({"0", Suite_.Manager_Folder()}); }

    // A slash at the end of the name is kept, so the result can be compared with the folders in
    // the state, which end with one.
    std::string Path(const std::string& name) const { return Suite_.Folder / name; }
    // Gathers the flags of all slots, so that one comparison also covers the slots that must not
    // be installed.
    std::array<bool, Slot_Count> Installed() const {
        std::array<bool, Slot_Count> installed{};
        for (std::size_t n = 0; n < Slot_Count; ++n) {
            installed[n] = State.App_Data[n].Installed;
        }
        return installed;
    }

    Suite Suite_;
    Manager_State State;
};

TEST_F(Start_Manager_Test, WithoutInstallFileNothingIsShown) {
    Start();
    // The folders are set from the command line even though no slot is found in them.
    EXPECT_EQ(State.Program_Dir, Suite_.Manager_Folder() + platform::Path_Separator);
    EXPECT_EQ(State.Base_Dir, Suite_.Base());
    EXPECT_EQ(State.App_Select, 0);
    EXPECT_EQ(State.App_Count, 0);
    EXPECT_FALSE(Show_Manager(State).has_value());
    EXPECT_EQ(State.View.Caption, "");
}

TEST_F(Start_Manager_Test, ASlotThatIsNoNumberStopsTheStart) {
    Suite_.Add_Application("Alpha");
    // Alpha could be installed, so the count of 0 below comes from the refused line and not from
    // an empty suite.
    Suite_.Write_Install(Suite_.Install_Section(1, "Alpha", "1.00", "01.01.2020"));
    const Manager_Command_Line line = Read_Command_Line({"one", Suite_.Manager_Folder()}, "");
    ASSERT_TRUE(line.Error);
    Start_Manager(State, line);
    EXPECT_EQ(State.App_Count, 0);
    EXPECT_FALSE(State.App_Data[1].Installed);
    EXPECT_FALSE(Show_Manager(State).has_value());
}

TEST_F(Start_Manager_Test, OpensEveryInstalledSlotAndSelectsTheLowest) {
    Suite_.Add_Application("Alpha");
    Suite_.Add_Application("Omega");
    // The archived version has to be there before the start, since opening a slot is what lists
    // its versions.
    fs::create_directories(Path("Omega/History/Application"));
    Suite_.Folder.Write("Omega/History/Application/Omega 1.05 01.02.2013.exe", "old");
    Suite_.Write_Install(Suite_.Install_Section(2, "Alpha", "1.00", "01.01.2012") +
                         Suite_.Install_Section(3, "Ghost", "1.00", "01.01.2012") +
                         Suite_.Install_Section(5, "Omega", "1.06", "01.03.2013"));
    Start();

    // The line gave slot 0, which asks for no certain slot, so the lowest installed one is taken.
    // Ghost in slot 3 has no executable and is left out of the count.
    EXPECT_EQ(State.App_Select, 2);
    EXPECT_EQ(State.App_Count, 2);
    EXPECT_EQ(Installed(), (std::array<bool, Slot_Count>{false, false, true, false, false, true}));
    const auto& alpha = State.App_Data[2];
    EXPECT_EQ(alpha.Dir, Path("Alpha/"));
    EXPECT_EQ(alpha.History_App_Dir, Path("Alpha/History/Application/"));
    EXPECT_EQ(alpha.History_Rec_Dir, Path("Alpha/History/Recovery/"));
    EXPECT_TRUE(fs::is_directory(Path("Alpha/History/Recovery")));
    EXPECT_TRUE(fs::exists(Path("Alpha/History/Application/Application.ini")));
    EXPECT_TRUE(fs::exists(Path("Omega/History/Application/Application.ini")));
    EXPECT_TRUE(fs::is_directory(Path("Omega/History/Recovery")));
    EXPECT_FALSE(fs::exists(Path("Ghost")));
    // The archived versions of every opened slot are listed.
    ASSERT_EQ(State.App_Data[5].Versions_Count, 1);
    EXPECT_EQ(State.App_Data[5].Versions[0].Ver, "1.05");
}

// Zero has a section and an executable, yet slot 0 is neither selected nor opened, so no History
// folder is made for it.
TEST_F(Start_Manager_Test, SlotZeroIsNeverCounted) {
    Suite_.Add_Application("Zero");
    Suite_.Write_Install(Suite_.Install_Section(0, "Zero", "1.00", "01.01.2012"));
    Start();
    EXPECT_EQ(State.App_Select, 0);
    EXPECT_EQ(State.App_Count, 0);
    EXPECT_FALSE(fs::exists(Path("Zero/History")));
    EXPECT_FALSE(Show_Manager(State).has_value());
}

TEST_F(Start_Manager_Test, AGivenSlotTakesItsFolderFromTheCommandLine) {
    // Tool gets no executable here. A slot given on the command line counts as installed by the
    // name in its Application.ini, whereas loading all slots asks for the executable.
    fs::create_directories(Path("Tool/History/Application"));
    Suite_.Folder.Write("Tool/History/Application/Application.ini",
                        "[Application]\r\nName=Tool\r\nVer=2.00\r\nDate=01.01.2014\r\n");
    // Install.ini names another application for the slot; Application.ini wins.
    Suite_.Write_Install("[APP_3]\r\nDir=/nowhere\r\nName=Other\r\n" +
                         Suite_.Install_Section(1, "Tool", "1.00", "01.01.2012"));
    Start({"3", Suite_.App_Folder("Tool")});

    EXPECT_EQ(State.Program_Dir, Path("Tool/"));
    EXPECT_EQ(State.Base_Dir, Suite_.Base());
    EXPECT_EQ(State.App_Select, 3);
    EXPECT_EQ(State.App_Count, 1);
    EXPECT_EQ(Installed(), (std::array<bool, Slot_Count>{false, false, false, true, false, false}));
    EXPECT_EQ(State.App_Data[3].Dir, Path("Tool/"));
    EXPECT_EQ(State.App_Data[3].Name, "Tool");
    EXPECT_EQ(State.App_Data[3].Ver, "2.00");
    EXPECT_TRUE(fs::is_directory(Path("Tool/History/Recovery")));
}

// Tool has no Application.ini yet, so name and version come from the slot's section in
// Install.ini, and opening then writes the file.
TEST_F(Start_Manager_Test, AGivenSlotFallsBackToTheInstallFile) {
    Suite_.Add_Application("Tool");
    Suite_.Write_Install(Suite_.Install_Section(2, "Tool", "1.00", "01.01.2012"));
    Start({"2", Suite_.App_Folder("Tool")});
    EXPECT_EQ(State.App_Select, 2);
    EXPECT_EQ(State.App_Count, 1);
    EXPECT_EQ(State.App_Data[2].Dir, Path("Tool/"));
    EXPECT_TRUE(fs::exists(Path("Tool/History/Application/Application.ini")));
}

TEST_F(Start_Manager_Test, AGivenSlotWithoutANameSelectsNothing) {
    fs::create_directories(Path("Tool/History/Application"));
    Suite_.Folder.Write("Tool/History/Application/Application.ini",
                        "[Application]\r\nVer=2.00\r\n");
    // First could be installed in slot 1, but a given slot that fails is not replaced by another
    // one: nothing is counted, selected or opened.
    Suite_.Add_Application("First");
    Suite_.Write_Install(Suite_.Install_Section(1, "First", "1.00", "01.01.2012"));
    Start({"2", Suite_.App_Folder("Tool")});
    EXPECT_EQ(State.App_Select, 0);
    EXPECT_EQ(State.App_Count, 0);
    EXPECT_FALSE(fs::exists(Path("Tool/History/Recovery")));
    EXPECT_FALSE(fs::exists(Path("First/History")));
    EXPECT_FALSE(Show_Manager(State).has_value());
}

// The folder exists, but neither ini file does. The start must leave it as it was, without a
// History folder.
TEST_F(Start_Manager_Test, AGivenSlotWithoutAnyFileSelectsNothing) {
    fs::create_directories(Path("Tool"));
    Start({"4", Suite_.App_Folder("Tool")});
    EXPECT_EQ(State.App_Select, 0);
    EXPECT_EQ(State.App_Count, 0);
    EXPECT_FALSE(fs::exists(Path("Tool/History")));
}

TEST_F(Start_Manager_Test, ShowsTheSelectedSlotWithItsButtonPressed) {
    Suite_.Add_Application("Alpha");
    Suite_.Add_Application("Omega");
    Suite_.Write_Install(Suite_.Install_Section(2, "Alpha", "1.00", "01.01.2012") +
                         Suite_.Install_Section(5, "Omega", "1.06", "01.03.2013"));
    Start();
    const auto shown = Show_Manager(State);
    ASSERT_TRUE(shown.has_value());

    // This is the plain title; the selected application's name is added only in the view's
    // caption, checked below.
    EXPECT_EQ(shown->Texts.Caption, "Manager");
    ASSERT_EQ(shown->Buttons.size(), 2u);
    EXPECT_EQ(shown->Buttons[0].Slot, 2);
    EXPECT_EQ(shown->Buttons[0].Caption, "Alpha");
    // A button carries its slot number and not its place in the row: the second button belongs to
    // slot 5.
    EXPECT_EQ(shown->Buttons[1].Slot, 5);
    EXPECT_EQ(shown->Buttons[1].Caption, "Omega");
    EXPECT_EQ(State.App_Select, 2);
    EXPECT_EQ(State.View.Caption, "Manager - Alpha");
    EXPECT_TRUE(State.View.Panel_APP_Visible);
    // Also a slot number; the pressed button is the first one in the row.
    EXPECT_EQ(State.View.Pressed_Button, 2);
    EXPECT_EQ(State.View.Curr_Ver_Caption, "1.00");
}

TEST_F(Start_Manager_Test, OneSlotIsShownWithoutButtonsUnderTheLanguagesTitle) {
    // Slot 1's own settings and language folder give the title.
    Suite_.Add_Application("Alpha");
    // The title is found in steps: Alpha.ini names the language, Language/Deutsch.lng is read for
    // it, and its MNG_Manager entry becomes MNG_Title and the front part of the caption.
    Suite_.Folder.Write("Alpha/Alpha.ini", "Language Deutsch {}\r\n");
    fs::create_directories(Path("Alpha/Language"));
    Suite_.Folder.Write("Alpha/Language/Deutsch.lng", "Deutsch\r\nMNG_Manager Verwalter\r\n");
    Suite_.Write_Install(Suite_.Install_Section(1, "Alpha", "1.00", "01.01.2012"));
    Start();
    const auto shown = Show_Manager(State);
    ASSERT_TRUE(shown.has_value());

    EXPECT_TRUE(shown->Buttons.empty());
    EXPECT_EQ(State.App_Buttons, (std::array<bool, Slot_Count>{}));
    EXPECT_EQ(State.MNG_Title, "Verwalter");
    EXPECT_EQ(State.View.Caption, "Verwalter - Alpha");
    // 0 means that no button is pressed, which is unambiguous because slot 0 never gets one.
    EXPECT_EQ(State.View.Pressed_Button, 0);
}

// ----- The application button row -----

TEST(Build_App_Buttons, PacksOneButtonPerInstalledSlotFromTheLeft) {
    struct Case {
        std::vector<std::uint8_t> Slots;
        int Width;
        std::vector<int> Lefts;
    };
    // The numbers fit a row of 656 shared out evenly, with a gap of 5 taken from each share. For
    // three slots 656 / 3 gives 218, less 5 is a width of 213, and the left edges go up in steps
    // of 218: 5, 223, 441. What the division leaves over stays unused at the right.
    for (const Case& c : {
             Case{{2, 5}, 323, {5, 333}},
             Case{{1, 3, 4}, 213, {5, 223, 441}},
             Case{{1, 2, 3, 4}, 159, {5, 169, 333, 497}},
             Case{{1, 2, 3, 4, 5}, 126, {5, 136, 267, 398, 529}},
         }) {
        SCOPED_TRACE(c.Slots.size());
        Manager_State state;
        // Indexed by slot, unlike the packed row of buttons: slots 2 and 5 set entries 2 and 5.
        std::array<bool, Slot_Count> with_button{};
        for (const std::uint8_t s : c.Slots) {
            state.App_Data[s].Installed = true;
            state.App_Data[s].Name = "App" + std::to_string(s);
            with_button[s] = true;
        }
        // Set by hand because the slots are filled in without loading or counting; the last check
        // shows that building the row leaves it unchanged.
        state.App_Count = static_cast<std::uint8_t>(c.Slots.size());

        const std::vector<App_Button> buttons = Build_App_Buttons(state);
        ASSERT_EQ(buttons.size(), c.Slots.size());
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            EXPECT_EQ(buttons[k].Slot, c.Slots[k]);
            EXPECT_EQ(buttons[k].Left, c.Lefts[k]);
            EXPECT_EQ(buttons[k].Width, c.Width);
            EXPECT_EQ(buttons[k].Caption, "App" + std::to_string(c.Slots[k]));
        }
        EXPECT_EQ(state.App_Buttons, with_button);
        EXPECT_EQ(state.App_Count, static_cast<std::uint8_t>(c.Slots.size()));
    }
}

// With a single application there is nothing to choose between. Slot 3 is used to show that the
// number of slots decides and not which one it is.
TEST(Build_App_Buttons, OneInstalledSlotGetsNoButton) {
    Manager_State state;
    state.App_Data[3].Installed = true;
    state.App_Data[3].Name = "Tool";
    state.App_Count = 1;
    EXPECT_TRUE(Build_App_Buttons(state).empty());
    EXPECT_EQ(state.App_Buttons, (std::array<bool, Slot_Count>{}));
    EXPECT_EQ(state.App_Count, 1);
}

}  // namespace
