/*
 * Checks the logic behind the main window without a window: its functions change a Converter_State
 * and return views that hold what is to be shown. Apply_Language and Choose_Language give the
 * texts, Show_Recording and Open_Recording the recording box, and Change_Config the parameter
 * list. Close_Converter writes the configuration and the settings at the end. Load_CFG comes first
 * wherever parameters matter, since the lists and marks come from the records it loads. The tests
 * look at the view, the state and the files on disk, because each can go wrong alone.
 */
#include "converter/view/Main_Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "converter/core/language/Language_Texts.h"
#include "converter/core/settings/Settings_File.h"
#include "platform/Code_Page.h"
#include "platform/Profile_File.h"
#include "tests/converter/core/Converter_Fixture.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Native;
using test_support::Read_Bytes;
using test_support::Temp_Folder;

// The second parameter is the inactive one, so a check on the marks can tell the positions apart.
const std::string Three_Parameters =
    "[LOG]\r\nQuantity_GEN=3\r\n[GEN]\r\n"
    "1_Name=RPM\r\n1_Dim=Dim_RPM\r\n1_Prec=0\r\n1_Active=1\r\n"
    "2_Name=Gas\r\n2_Dim=Dim_MS\r\n2_Prec=2\r\n2_Active=0\r\n"
    "3_Name=TempVap\r\n3_Dim=Dim_Degree\r\n3_Prec=1\r\n3_Active=1\r\n";

// Russian texts in Windows-1251 bytes; "Label_GEN_Config" is listed without a text.
const std::string Russian_File =
    "Single_Byte_Character 204\r\n"
    "Form_OSC \xCA\xEE\xED\xE2\xE5\xF0\xF2\xE5\xF0\r\n"
    "File \xD4\xE0\xE9\xEB\r\n"
    "Convert \xCF\xF0\xE5\xEE\xE1\xF0\xE0\xE7\xEE\xE2\xE0\xF2\xFC\r\n"
    "Launch \xC7\xE0\xEF\xF3\xF1\xEA\r\n"
    "Label_GEN_File_Name \xC8\xEC\xFF \xF4\xE0\xE9\xEB\xE0\r\n"
    "Label_GEN_Config\r\n"
    "TempVap \xD2.\xE8\xF1\xEF\r\n";

// Folder has to stay above State, because State is made from it when the fixture is built.
class Main_Window : public ::testing::Test {
  protected:
    Temp_Folder Folder;
    Converter_State State = Make_State(Folder);
};

TEST_F(Main_Window, BuiltInTexts) {
    Folder.Write("KV_ECU.cfg", Three_Parameters);
    // The texts include the parameter list, which is made from the loaded records, so the
    // configuration has to be loaded before the language is applied.
    Load_CFG(State);
    const Main_Window_Texts texts = Apply_Language(State);
    EXPECT_EQ(texts.Caption, "Convertor Tarvel v " + std::string(Program_Version));
    EXPECT_EQ(texts.Menu_File, "File");
    EXPECT_EQ(texts.Menu_Parameters, "Parameters");
    EXPECT_EQ(texts.Menu_Tools, "Tools");
    EXPECT_EQ(texts.Menu_Language, "Language");
    EXPECT_EQ(texts.Menu_About, "About");
    EXPECT_EQ(texts.Menu_File_Open, "Load");
    EXPECT_EQ(texts.Menu_File_Exit, "Exit");
    EXPECT_EQ(texts.Menu_Tools_Convert, "Convert");
    EXPECT_EQ(texts.Menu_Tools_Config, "Config");
    EXPECT_EQ(texts.Label_GEN_File_Name, "File name OSC");
    EXPECT_EQ(texts.Label_GEN_Line_Number, "Include line numbers");
    EXPECT_EQ(texts.Label_GEN_Launch_Excel, "Launch Microsoft Office Excel");
    EXPECT_EQ(texts.Button_GEN_Deselect_All, "Unselect all");
    EXPECT_EQ(texts.Button_GEN_Select_All, "Select all");
    EXPECT_EQ(texts.Label_GEN_Config, "File type");
    EXPECT_EQ(texts.Button_GEN_Convert, "Convert");
    EXPECT_EQ(texts.Language_Charset, 1);
    EXPECT_EQ(texts.Parameters.Config_Text, "KV_ECU.cfg");
    ASSERT_EQ(texts.Parameters.Items.size(), 3u);
    EXPECT_EQ(texts.Parameters.Items[0].Caption, "R.P.M.,rpm");
    EXPECT_FALSE(texts.Parameters.Items[1].Checked);
    // The literal is split before the "C" because the hex escape would otherwise take it in as one
    // more digit.
    EXPECT_EQ(texts.Parameters.Items[2].Caption,
              "Vaporizer temperature,\xB0"
              "C");
}

TEST_F(Main_Window, LanguageFileGivesItsTextsAndCharset) {
    Folder.Write("Russian.lng", Russian_File);
    Folder.Write("KV_ECU.cfg", Three_Parameters);
    Load_CFG(State);
    State.Settings.Language = "Russian";
    const Main_Window_Texts texts = Apply_Language(State);
    EXPECT_EQ(texts.Language_Charset, 204);
    // The charset goes two ways: into the returned texts and into State, where later calls find
    // it.
    EXPECT_EQ(State.Language.Language_Charset, 204);
    EXPECT_EQ(texts.Caption,
              "\xCA\xEE\xED\xE2\xE5\xF0\xF2\xE5\xF0 v " + std::string(Program_Version));
    EXPECT_EQ(texts.Menu_File, "\xD4\xE0\xE9\xEB");
    EXPECT_EQ(texts.Menu_Tools, "Tools");  // not in the file: built-in
    // The menu entry and the button share the key Convert, so one line of the file translates
    // both.
    EXPECT_EQ(texts.Menu_Tools_Convert, texts.Button_GEN_Convert);
    // The fixed part is added after the file's text: " OSC" here and the name of the spreadsheet
    // program in the next check. A language file holds only the part that is translated.
    EXPECT_EQ(texts.Label_GEN_File_Name, "\xC8\xEC\xFF \xF4\xE0\xE9\xEB\xE0 OSC");
    EXPECT_EQ(texts.Label_GEN_Launch_Excel, "\xC7\xE0\xEF\xF3\xF1\xEA Microsoft Office Excel");
    EXPECT_EQ(texts.Label_GEN_Config, "Label_GEN_Config");  // an empty text shows the key
    // The name comes from the language file, but the file has no Dim_Degree, so the unit is the
    // built-in text. One caption can mix the two sources.
    EXPECT_EQ(texts.Parameters.Items[2].Caption,
              "\xD2.\xE8\xF1\xEF,\xB0"
              "C");
    EXPECT_FALSE(State.Language.Catalogue.Is_Open());  // tables closed again

    // What the window makes of it for its font.
    const auto code_page = platform::Code_Page_Of_Charset(texts.Language_Charset);
    // The texts stay in the language's single-byte code page up to this point. Charset 204 leads
    // to the code page that turns them into UTF-8.
    EXPECT_EQ(platform::Code_Page_To_UTF8(texts.Caption, code_page),
              "Конвертер v " + std::string(Program_Version));
    EXPECT_EQ(platform::Code_Page_To_UTF8(texts.Button_GEN_Convert, code_page), "Преобразовать");
}

TEST_F(Main_Window, LanguageNameDecidesWhichFileIsRead) {
    const std::string german = "Single_Byte_Character 238\r\nFile Datei\r\n";
    Folder.Write("English.lng", german);
    Folder.Write("Deutsch.lng", german);
    struct Case {
        const char* Language;
        const char* Menu_File;
        int Charset;
    };
    // Only the exact spelling "English" skips the file. Any other spelling finds it by name, but
    // the charset stays 1 for English however it is written. All cases run on one State, so
    // "Missing" after "deutsch" also shows that the charset goes back from 238 to 1.
    const Case cases[] = {
        {"English", "File", 1},   // built-in: the file is not read
        {"english", "Datei", 1},  // its texts are read, its charset is not
        {"ENGLISH", "Datei", 1},   {"Deutsch", "Datei", 238},
        {"deutsch", "Datei", 238},  // file names match in any letter case
        {"Missing", "File", 1},    {"", "File", 1},
    };
    for (const auto& c : cases) {
        State.Settings.Language = c.Language;
        const Main_Window_Texts texts = Apply_Language(State);
        EXPECT_EQ(texts.Menu_File, c.Menu_File) << c.Language;
        // The file has no Parameters text, so the built-in one has to appear in every case.
        EXPECT_EQ(texts.Menu_Parameters, "Parameters") << c.Language;
        EXPECT_EQ(texts.Language_Charset, c.Charset) << c.Language;
    }
}

TEST_F(Main_Window, LanguageMenuSwitchesByListIndex) {
    Folder.Write("Russian.lng", Russian_File);
    // Choose_Language takes a position in the list that this call fills, so the search has to come
    // first. English is listed although the folder has no file for it.
    Find_Languages(State);
    ASSERT_EQ(State.Language.Language_List, (std::vector<std::string>{"English", "Russian"}));

    Main_Window_Texts texts = Choose_Language(State, 1);
    EXPECT_EQ(State.Settings.Language, "Russian");
    EXPECT_EQ(texts.Menu_File, "\xD4\xE0\xE9\xEB");
    EXPECT_EQ(texts.Language_Charset, 204);

    // Going back to English must also undo the charset, or the built-in texts would be shown with
    // the Russian one.
    texts = Choose_Language(State, 0);
    EXPECT_EQ(State.Settings.Language, "English");
    EXPECT_EQ(texts.Menu_File, "File");
    EXPECT_EQ(texts.Language_Charset, 1);

    // The list has two entries, so 2 is the first invalid position. The call throws before it
    // touches the setting, which stays English.
    EXPECT_THROW(Choose_Language(State, 2), std::out_of_range);
    EXPECT_EQ(State.Settings.Language, "English");
}

TEST_F(Main_Window, RecordingBoxAtStartShowsOnlyAnExistingRecording) {
    Folder.Write("trip.osc", "x");
    // A folder named like a recording: the check has to ask for a file and not just for an
    // existing name.
    std::filesystem::create_directory(Folder / "folder.osc");
    struct Case {
        std::string Path;
        const char* Name;
        bool Exists;
    };
    const Case cases[] = {
        {Folder.Path(), "trip.osc", true},
        {Folder.Path(), "TRIP.OSC", true},  // names in any letter case
        {Folder.Path(), "gone.osc", false},
        {Folder.Path(), "", false},
        {Folder.Path(), "folder.osc", false},
        {Folder / "nowhere", "trip.osc", false},
    };
    for (const auto& c : cases) {
        State.Settings.File_OSC_Path = c.Path;
        State.Settings.File_OSC_Name = c.Name;
        EXPECT_EQ(Recording_Exists(State), c.Exists) << c.Path << " " << c.Name;
        const Recording_View view = Show_Recording(State);
        // The box shows the name as it stands in the settings, so "TRIP.OSC" stays in capitals
        // although the file on disk is trip.osc. For a recording that is not there the box is
        // empty and converting is off.
        EXPECT_EQ(view.Recording_Text, c.Exists ? c.Name : "") << c.Name;
        EXPECT_EQ(view.Convert_Enabled, c.Exists) << c.Name;
    }
}

TEST_F(Main_Window, OpenRecordingSplitsThePath) {
    struct Case {
        std::string Chosen;
        std::string Path;
        std::string Name;
        bool Enabled;
    };
    // Unlike the box at start, opening does not look for the file: b.osc was never made in the
    // folder, yet converting is enabled. What turns it off is an empty name, as when the path ends
    // in a separator. A file in the root leaves an empty path.
    const Case cases[] = {
        {Native("/data/trips/a b.osc"), Native("/data/trips"), "a b.osc", true},
        {Native("/x.osc"), "", "x.osc", true},
        {"b.osc", Folder.Path(), "b.osc", true},  // relative: in the working folder
        {Native("sub/c.osc"), Folder / "sub", "c.osc", true},
        {Native("/data/trips/"), Native("/data/trips"), "", false},
    };
    for (const auto& c : cases) {
        const Recording_View view = Open_Recording(State, c.Chosen);
        EXPECT_EQ(State.Settings.File_OSC_Path, c.Path) << c.Chosen;
        EXPECT_EQ(State.Settings.File_OSC_Name, c.Name) << c.Chosen;
        EXPECT_EQ(view.Recording_Text, c.Name) << c.Chosen;
        EXPECT_EQ(view.Convert_Enabled, c.Enabled) << c.Chosen;
    }
}

// Only a recording that is there joins the recent list (a mistyped name given at start does
// not).
TEST_F(Main_Window, OnlyRecordingsThatAreThereAreRemembered) {
    const std::string there = Folder.Write("there.osc", "x");
    Open_Recording(State, there);
    Open_Recording(State, Folder / "missing.osc");
    // Without a folder the text is taken as a file name in the working folder, where no such file
    // exists.
    Open_Recording(State, "--bogus");
    EXPECT_EQ(State.Settings.Recent_Recordings, std::vector<std::string>{there});
}

TEST_F(Main_Window, ChangeConfigLoadsItAndEmptiesTheRecordingBox) {
    Folder.Write("KV_ECU.cfg", Three_Parameters);
    Folder.Write("Other.cfg",
                 "[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=Lambda\r\n1_Dim=Dim_Volt\r\n");
    Folder.Write("trip.osc", "x");
    Load_CFG(State);
    Open_Recording(State, Folder / "trip.osc");

    // The menu passes the name without its extension, and ".cfg" is added before it is stored and
    // loaded.
    const Config_Change_View view = Change_Config(State, "Other");
    EXPECT_EQ(State.Settings.File_CFG_Name, "Other.cfg");
    ASSERT_EQ(State.Config_Records.size(), 1u);
    EXPECT_EQ(State.Config_Records[0].Name, "Lambda");
    EXPECT_EQ(view.Config_Text, "Other.cfg");
    ASSERT_EQ(view.Items.size(), 1u);
    EXPECT_EQ(view.Items[0].Caption, "Lambda sensor,v");
    // trip.osc still exists and was open a moment ago, but a change of configuration clears the
    // box, so the user has to choose the recording again.
    EXPECT_EQ(view.Recording.Recording_Text, "");
    EXPECT_FALSE(view.Recording.Convert_Enabled);

    // A missing file is no error: the name is still taken over, and the records of the previous
    // configuration are dropped and not left on show.
    const Parameters_View none = Change_Config(State, "Missing");
    EXPECT_EQ(State.Settings.File_CFG_Name, "Missing.cfg");
    EXPECT_TRUE(State.Config_Records.empty());
    EXPECT_TRUE(none.Items.empty());
}

TEST_F(Main_Window, MenuTogglesWhereTheCheckListSets) {
    Folder.Write("KV_ECU.cfg", Three_Parameters);
    Load_CFG(State);
    // Collects the marks of all records, so each check also shows that the neighbours were left
    // alone.
    auto marks = [&] {
        std::vector<bool> result;
        for (const auto& record : State.Config_Records) {
            result.push_back(record.Active);
        }
        return result;
    };
    ASSERT_EQ(marks(), (std::vector<bool>{true, false, true}));

    // Positions count from 0, so 2 is the entry with the prefix "3_" in the file. The return value
    // is the new mark.
    EXPECT_FALSE(Toggle_Parameter(State, 2));
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Toggle_Parameter(State, 2));
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, true}));

    // The check list gives the mark itself: setting it twice does not turn it back.
    for (const bool checked : {false, false, true, true}) {
        Set_Parameter_Active(State, 2, checked);
        EXPECT_EQ(marks(), (std::vector<bool>{true, false, checked}));
    }
    // With three records, 3 is the first position past the end. Both functions throw, and the
    // marks stay as they were.
    EXPECT_THROW(Toggle_Parameter(State, 3), std::out_of_range);
    EXPECT_THROW(Set_Parameter_Active(State, 3, true), std::out_of_range);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, true}));
}

TEST_F(Main_Window, CloseWritesTheConfigurationAndTheSettings) {
    Folder.Write("KV_ECU.cfg", Three_Parameters);
    Load_CFG(State);
    // Turns off the third parameter, which is why 3_Active is expected as 0 in the file below.
    Toggle_Parameter(State, 2);
    State.Settings.File_OSC_Name = "trip.osc";
    // Failures come back as a list of messages, so an empty list means that both files were
    // written.
    EXPECT_TRUE(Close_Converter(State).empty());

    const platform::Profile_File config(Folder / "KV_ECU.cfg");
    EXPECT_EQ(config.Read_String("GEN", "3_Active", ""), "0");
    EXPECT_EQ(config.Read_String("GEN", "2_Active", ""), "0");
    // The settings are read into a new state, so the values can only have come from the file.
    Converter_State reread = Make_State(Folder);
    Load_Settings(reread);
    EXPECT_EQ(reread.Settings.File_OSC_Name, "trip.osc");
    EXPECT_EQ(reread.Settings.File_CFG_Name, "KV_ECU.cfg");
}

TEST_F(Main_Window, CloseReportsEachFailureAndStillWritesTheRest) {
    const std::string config = Folder.Write("KV_ECU.cfg", Three_Parameters);
    Load_CFG(State);
    // The changed mark differs from what the file says, so unchanged bytes below prove that the
    // refused write left the file whole.
    Toggle_Parameter(State, 0);
    std::filesystem::permissions(config, std::filesystem::perms::owner_read);

    // Only the configuration fails here. The settings come after it and must still reach
    // Tarvex.ini.
    std::vector<std::string> errors = Close_Converter(State);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(config), std::string::npos) << errors[0];
    EXPECT_EQ(Read_Bytes(config), Three_Parameters);
    EXPECT_NE(Read_Bytes(Folder / "Tarvex.ini").find("KV_ECU.cfg"), std::string::npos);

    const std::string settings = Folder / "Tarvex.ini";
    const std::string kept = Read_Bytes(settings);
    std::filesystem::permissions(settings, std::filesystem::perms::owner_read);
    // The language is changed so that a write that did go through would show in the bytes compared
    // at the end.
    State.Settings.Language = "Russian";
    errors = Close_Converter(State);
    ASSERT_EQ(errors.size(), 2u);
    // The messages come in the order of writing, the configuration first and then the settings,
    // and each names its own file.
    EXPECT_NE(errors[0].find(config), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(settings), std::string::npos) << errors[1];
    EXPECT_EQ(Read_Bytes(settings), kept);
}

// Recordings opened lately: the latest first, each once, at most eight, kept in the settings
// file as Recent_1 and on (none written while there are none).
TEST(Recent_Recordings, AreRememberedAndKept) {
    Temp_Folder folder;
    Converter_State state = Make_State(folder);
    Save_Settings(state);
    EXPECT_EQ(Read_Bytes(folder / "Tarvex.ini").find("Recent_"), std::string::npos);
    // Ten openings leave trip10 down to trip3, because the limit of eight pushes out trip1 and
    // trip2. The files are really made, as a missing recording would not be remembered.
    for (int i = 1; i <= 10; ++i) {
        Open_Recording(state, folder.Write("trip" + std::to_string(i) + ".osc", "x"));
    }
    Open_Recording(state, folder / "trip5.osc");
    Open_Recording(state, folder.Path() + platform::Path_Separator);  // names no recording
    // Opening trip5 again moves it from its place to the front without a second entry, so the list
    // still has eight and trip3 stays at the end.
    const std::vector<std::string> expected{
        folder / "trip5.osc", folder / "trip10.osc", folder / "trip9.osc", folder / "trip8.osc",
        folder / "trip7.osc", folder / "trip6.osc",  folder / "trip4.osc", folder / "trip3.osc"};
    EXPECT_EQ(state.Settings.Recent_Recordings, expected);
    Save_Settings(state);
    // Reading into a new state checks the order as well as the names, since the numbered keys have
    // to give the same sequence back.
    Converter_State loaded = Make_State(folder);
    Load_Settings(loaded);
    EXPECT_EQ(loaded.Settings.Recent_Recordings, expected);
}

}  // namespace
}  // namespace converter
