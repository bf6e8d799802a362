/*
 * Exercises the channel list designer: picking channels and units, listing them, and saving them
 * as a configuration file. The tests share one route: Designer_Add and Designer_Del edit
 * State.Config_Records in memory, Create_CFG writes that list to a file and loads it back, and
 * Designer_Dismiss replaces it with what the file holds. Show_CFG_List and Designer_FormActivate
 * turn keys into texts, taking the language file's text first and the built-in one otherwise. The
 * fixture gives each test its own folder, so the language and configuration files written there
 * are the ones the designer finds.
 */
#include "converter/core/Tarvel_Designer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "converter/core/Tarvel_LNG.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "tests/converter/core/Converter_Fixture.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Read_Bytes;
using test_support::Temp_Folder;

class Designer : public ::testing::Test {
  protected:
    Temp_Folder Folder;
    // Built from Folder, so it must stay declared after it: members are initialised in declaration
    // order.
    Converter_State State = Make_State(Folder);
};

// Uses plain TEST under a suite name of its own, since GoogleTest does not allow TEST and TEST_F
// to share a suite.
TEST(Designer_Keys, ListTheChannelsAndUnitsInItemOrder) {
    EXPECT_EQ(Channel_Keys.size(), 14u);
    EXPECT_EQ(Channel_Keys[0], "RPM");
    EXPECT_EQ(Channel_Keys[3], "TempVap");
    EXPECT_EQ(Channel_Keys[13], "Detonation");
    // The order is a contract: an item's position is the number Designer_Add receives. Dim_Volt
    // stands twice, at 2 and 3, so the positions after it hold only while both entries remain.
    EXPECT_EQ(Dim_Keys, (std::array<std::string_view, 6>{"Dim_RPM", "Dim_Bar", "Dim_Volt",
                                                         "Dim_Volt", "Dim_Degree", "Dim_MS"}));
    // Every channel and unit has a built-in text.
    for (const auto key : Channel_Keys) {
        EXPECT_NE(Default_Text(key), "") << key;
    }
    for (const auto key : Dim_Keys) {
        EXPECT_NE(Default_Text(key), "") << key;
    }
}

TEST_F(Designer, BuiltInTexts) {
    const Designer_Texts texts = Designer_FormActivate(State);
    EXPECT_EQ(texts.Caption, "Designer file types OSC");
    EXPECT_EQ(texts.Label_CFG_Name, "Enter a search parameter name");
    EXPECT_EQ(texts.Label_CFG_Decimal, "Number of decimal places");
    EXPECT_EQ(texts.Label_CFG_Dim, "Dimension");
    EXPECT_EQ(texts.Button_CFG_Start, "Start a new type of");
    EXPECT_EQ(texts.Button_CFG_Del, "Delete last");
    EXPECT_EQ(texts.Button_CFG_New, "New");
    EXPECT_EQ(texts.Button_CFG_Add, "Add");
    EXPECT_EQ(texts.Button_CFG_Create, "Create a file type OSC");
    // Fatal on a mismatch, because the lines below index up to 13 and would read past a shorter
    // list.
    ASSERT_EQ(texts.Name_Items.size(), Channel_Keys.size());
    EXPECT_EQ(texts.Name_Items[0], "R.P.M.");
    EXPECT_EQ(texts.Name_Items[3], "Vaporizer temperature");
    EXPECT_EQ(texts.Name_Items[13], "Detonation");
    // The degree sign is the single byte B0, not UTF-8. The literal is split because a hex escape
    // would swallow the following C as another digit.
    EXPECT_EQ(texts.Dim_Items, (std::vector<std::string>{"rpm", "bar", "v", "v",
                                                         "\xB0"
                                                         "C",
                                                         "ms"}));
    EXPECT_EQ(texts.Language_Charset, 1);
}

TEST_F(Designer, TextsFollowTheLanguage) {
    // Each line is a key, a space and its text in single-byte Cyrillic. The last line has a key
    // with no text, which is a different case from a key that is absent.
    Folder.Write("Russian.lng",
                 "Single_Byte_Character 204\r\n"
                 "Form_CFG \xC4\xE8\xE7\xE0\xE9\xED\xE5\xF0\r\n"
                 "RPM \xCE\xE1\xEE\xF0\xEE\xF2\xFB\r\n"
                 "Dim_Volt \xC2\r\n"
                 "Button_CFG_Add\r\n");
    State.Settings.Language = "Russian";
    Apply_Language_Charset(State);
    const Designer_Texts texts = Designer_FormActivate(State);
    // The file gives only the first word; the OSC ending is added to whatever text the language
    // supplies.
    EXPECT_EQ(texts.Caption, "\xC4\xE8\xE7\xE0\xE9\xED\xE5\xF0 OSC");
    EXPECT_EQ(texts.Name_Items[0], "\xCE\xE1\xEE\xF0\xEE\xF2\xFB");
    // Gas has no line in the file, so its built-in text fills the gap.
    EXPECT_EQ(texts.Name_Items[1], "Gas");
    // Items 2 and 3 share the key Dim_Volt, so the one line in the file translates both.
    EXPECT_EQ(texts.Dim_Items[2], "\xC2");
    EXPECT_EQ(texts.Dim_Items[3], "\xC2");
    EXPECT_EQ(texts.Button_CFG_Add, "Button_CFG_Add");  // an empty text shows the key
    EXPECT_EQ(texts.Language_Charset, 204);
    // The language keys read for the texts are not left behind in the state after the call.
    EXPECT_TRUE(State.Language.Language_Keys.empty());
}

// A chosen item wins over the typed text and stores the key at its position: item 2 with "x" typed
// gives Petrol. With no item, the typed text is stored unchanged, even when it resembles a key.
TEST_F(Designer, AddTakesChosenKeysOrTypedTexts) {
    struct Case {
        std::optional<std::size_t> Name_Item;
        std::string Typed_Name;
        std::optional<std::size_t> Dim_Item;
        std::string Typed_Dim;
        int Places;
        const char* Name;
        const char* Dim;
        int Prec;
    };
    // Decimal places are held to 0 through 3, so 9 becomes 3 and -1 becomes 0. Items 14 and 6 are
    // one past the last channel and the last unit, the first positions that fall back to the typed
    // text.
    const Case cases[] = {
        {3, "Vaporizer temperature", 4,
         "\xB0"
         "C",
         1, "TempVap", "Dim_Degree", 1},
        {std::nullopt, "Boost pressure", std::nullopt, "kPa", 2, "Boost pressure", "kPa", 2},
        {std::nullopt, "tempvap", std::nullopt, "", 0, "tempvap", "", 0},  // kept as typed
        {2, "x", 2, "y", 3, "Petrol", "Dim_Volt", 3},
        {0, "", 3, "", 0, "RPM", "Dim_Volt", 0},  // both voltage items are one unit
        {13, "", 5, "", 9, "Detonation", "Dim_MS", 3},
        {7, "", 1, "", -1, "PressDiff", "Dim_Bar", 0},
        {14, "Typed", 6, "unit", 2, "Typed", "unit", 2},  // beyond the lists: as typed
    };
    for (const auto& c : cases) {
        // Emptied every round so that record 0 is the one this case added.
        State.Config_Records.clear();
        Designer_Add(State, c.Name_Item, c.Typed_Name, c.Dim_Item, c.Typed_Dim, c.Places);
        ASSERT_EQ(State.Config_Records.size(), 1u);
        const auto& record = State.Config_Records[0];
        EXPECT_EQ(record.Name, c.Name) << c.Typed_Name;
        EXPECT_EQ(record.Dim, c.Dim) << c.Typed_Name;
        EXPECT_EQ(record.Prec, c.Prec) << c.Typed_Name;
        EXPECT_TRUE(record.Active) << c.Typed_Name;
    }
}

TEST_F(Designer, AddAppendsAndDeleteRemovesTheLast) {
    EXPECT_FALSE(Designer_Can_Delete(State));
    Designer_Del(State);  // an empty list stays empty
    EXPECT_TRUE(State.Config_Records.empty());

    Designer_Add(State, 0, "", 0, "", 0);
    Designer_Add(State, 1, "", 5, "", 2);
    Designer_Add(State, std::nullopt, "Extra", std::nullopt, "", 0);
    ASSERT_EQ(State.Config_Records.size(), 3u);
    EXPECT_EQ(State.Config_Records[0].Name, "RPM");
    EXPECT_EQ(State.Config_Records[1].Name, "Gas");
    EXPECT_TRUE(Designer_Can_Delete(State));

    Designer_Del(State);
    ASSERT_EQ(State.Config_Records.size(), 2u);
    EXPECT_EQ(State.Config_Records[1].Name, "Gas");
    Designer_Del(State);
    Designer_Del(State);
    EXPECT_TRUE(State.Config_Records.empty());
    EXPECT_FALSE(Designer_Can_Delete(State));
    Designer_Del(State);
    EXPECT_TRUE(State.Config_Records.empty());
}

TEST_F(Designer, ListLinesJoinNameAndUnitTexts) {
    // The second member is left empty in every record, so the expected lines can come only from
    // Name and Dim.
    State.Config_Records = {
        {"TempVap", {}, "Dim_Degree", 1, true},
        {"Boost", {}, "", 0, true},
        {"RPM", {}, "Dim_RPM", 0, false},
        {"", {}, "kPa", 2, true},
    };
    // The comma and space stay even when the name or the unit is empty. Texts that are not keys,
    // such as kPa, pass through unchanged, and the inactive RPM is listed like the others.
    const std::vector<std::string> expected = {
        "Vaporizer temperature, \xB0"
        "C",
        "Boost, ", "R.P.M., rpm", ", kPa"};
    EXPECT_EQ(Show_CFG_List(State), expected);

    Folder.Write("Short.lng", "x\r\nTempVap Tv\r\nDim_Degree deg\r\n");
    State.Settings.Language = "Short";
    // The new language takes effect on the next call, with no separate loading step.
    EXPECT_EQ(Show_CFG_List(State)[0], "Tv, deg");
    EXPECT_TRUE(State.Language.Language_Keys.empty());

    State.Config_Records.clear();
    EXPECT_TRUE(Show_CFG_List(State).empty());
}

TEST_F(Designer, CreateMakesAMissingFileHoldingExactlyTheList) {
    State.Config_Records = {
        {"TempVap", {}, "Dim_Degree", 1, true},
        {"Boost pressure", {}, "", 3, false},
        {"RPM", {}, "Dim_RPM", 0, true},
    };
    // A copy is needed because Create_CFG reloads State.Config_Records, and the comparison below
    // would otherwise set the list against itself.
    const Config_Records written = State.Config_Records;
    const Parameters_View view = Create_CFG(State, Folder / "New.cfg");
    // The created file also becomes the current configuration.
    EXPECT_EQ(State.Settings.File_CFG_Name, "New.cfg");
    EXPECT_EQ(view.Config_Text, "New.cfg");
    ASSERT_EQ(view.Items.size(), 3u);
    EXPECT_FALSE(view.Items[1].Checked);

    const platform::Profile_File profile(Folder / "New.cfg");
    // Channels are numbered from 1 in the file, so record 1 of the list is written under the 2_
    // keys.
    EXPECT_EQ(profile.Read_String("LOG", "Quantity_GEN", ""), "3");
    EXPECT_EQ(profile.Read_String("GEN", "2_Name", ""), "Boost pressure");
    EXPECT_EQ(profile.Read_String("GEN", "2_Active", ""), "0");
    EXPECT_FALSE(profile.Read("GEN", "4_Name"));

    // Loaded back: the same list, captions and title cells made anew.
    ASSERT_EQ(State.Config_Records.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const auto& record = State.Config_Records[i];
        EXPECT_EQ(record.Name, written[i].Name) << i;
        EXPECT_EQ(record.Dim, written[i].Dim) << i;
        EXPECT_EQ(record.Prec, written[i].Prec) << i;
        EXPECT_EQ(record.Active, written[i].Active) << i;
    }
    // The records set up above carried no title cells, so this one was made while loading. It
    // holds the first eight characters of "Vaporizer temperature".
    EXPECT_EQ(State.Config_Records[0].Title_Cells[0], "Vaporize");
}

TEST_F(Designer, CreateOverAnExistingFileKeepsWhatTheListDoesNotWrite) {
    Folder.Write("KV_ECU.cfg",
                 "; hand made\r\n[LOG]\r\nQuantity_GEN=4\r\nMaker=Workshop\r\n[GEN]\r\n"
                 "1_Name=Gas\r\n1_Dim=Dim_MS\r\n1_Prec=2\r\n1_Active=0\r\n"
                 "2_Name=Petrol\r\n2_Dim=Dim_MS\r\n"
                 "3_Name=Lambda\r\n4_Name=Power\r\n"
                 "[CAP]\r\nLength=48\r\nOffset=2\r\n");
    Load_CFG(State);
    // Three deletions leave only Gas of the four channels, so the new channel lands on number 2,
    // where the file still describes Petrol.
    Designer_Del(State);
    Designer_Del(State);
    Designer_Del(State);
    Designer_Add(State, 10, "", 2, "", 2);  // TPS, Dim_Volt
    ASSERT_EQ(State.Config_Records.size(), 2u);

    Create_CFG(State, "KV_ECU.cfg");
    const platform::Profile_File profile(Folder / "KV_ECU.cfg");
    // The count decides how many channels are loaded. That is why the leftover 3_ and 4_ entries
    // can stay in the file while the list read back has two records.
    EXPECT_EQ(profile.Read_String("LOG", "Quantity_GEN", ""), "2");
    EXPECT_EQ(profile.Read_String("LOG", "Maker", ""), "Workshop");
    EXPECT_EQ(profile.Read_String("GEN", "1_Name", ""), "Gas");
    EXPECT_EQ(profile.Read_String("GEN", "1_Active", ""), "0");
    EXPECT_EQ(profile.Read_String("GEN", "2_Name", ""), "TPS");
    EXPECT_EQ(profile.Read_String("GEN", "2_Dim", ""), "Dim_Volt");
    EXPECT_EQ(profile.Read_String("GEN", "2_Prec", ""), "2");
    EXPECT_EQ(profile.Read_String("GEN", "2_Active", ""), "1");
    EXPECT_EQ(profile.Read_String("GEN", "3_Name", ""), "Lambda");  // beyond the list: kept
    EXPECT_EQ(profile.Read_String("GEN", "4_Name", ""), "Power");
    EXPECT_EQ(profile.Read_String("CAP", "Length", ""), "48");
    EXPECT_EQ(profile.Read_String("CAP", "Offset", ""), "2");
    // Checked on the raw bytes, since a comment line is not a key that the profile could return.
    EXPECT_TRUE(Read_Bytes(Folder / "KV_ECU.cfg").starts_with("; hand made\r\n"));

    ASSERT_EQ(State.Config_Records.size(), 2u);
    EXPECT_EQ(State.Config_Records[1].Name, "TPS");
}

// The file always goes to the state's own folder, whatever folder the chosen path names. The
// second temporary folder is there to show that nothing is written to it.
TEST_F(Designer, CreateTakesOnlyTheFileNameOfTheChosenPath) {
    Temp_Folder elsewhere;
    Designer_Add(State, 0, "", 0, "", 0);
    struct Case {
        std::string Chosen;
        const char* Name;
    };
    const Case cases[] = {
        {elsewhere / "Made.cfg", "Made.cfg"},
        {"Plain.cfg", "Plain.cfg"},
        {test_support::Native("sub/Deep.cfg"), "Deep.cfg"},
    };
    for (const auto& c : cases) {
        Create_CFG(State, c.Chosen);
        EXPECT_EQ(State.Settings.File_CFG_Name, c.Name) << c.Chosen;
        EXPECT_TRUE(platform::File_Exists(Folder / c.Name)) << c.Chosen;
        // The channel is added only once, before the loop; each creation loads back the list that
        // the next one writes.
        ASSERT_EQ(State.Config_Records.size(), 1u) << c.Chosen;
    }
    EXPECT_FALSE(platform::File_Exists(elsewhere / "Made.cfg"));
    EXPECT_FALSE(platform::Folder_Exists(Folder / "sub"));
}

TEST_F(Designer, CreateRefusedNamesTheFileAndLeavesItWhole) {
    const std::string path = Folder.Write("Locked.cfg", "[LOG]\r\nQuantity_GEN=0\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    Designer_Add(State, 0, "", 0, "", 0);
    try {
        Create_CFG(State, "Locked.cfg");
        FAIL() << "no error";
    } catch (const platform::File_Error& error) {
        // The caller passed a bare name, yet the message has to contain the full path.
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    // The refusal must come before any byte of the old contents is changed.
    EXPECT_EQ(Read_Bytes(path), "[LOG]\r\nQuantity_GEN=0\r\n");
}

TEST_F(Designer, DismissDropsWhatWasNotCreated) {
    Folder.Write("KV_ECU.cfg",
                 "[LOG]\r\nQuantity_GEN=2\r\n[GEN]\r\n1_Name=RPM\r\n1_Dim=Dim_RPM\r\n"
                 "2_Name=Gas\r\n2_Dim=Dim_MS\r\n");
    Load_CFG(State);
    Designer_Del(State);
    Designer_Add(State, 3, "", 4, "", 1);
    Designer_Add(State, std::nullopt, "Boost", std::nullopt, "", 0);
    // The edits dropped Gas and added two channels. Rereading the file brings back RPM and Gas.
    const Parameters_View view = Designer_Dismiss(State);
    ASSERT_EQ(State.Config_Records.size(), 2u);
    EXPECT_EQ(State.Config_Records[1].Name, "Gas");
    ASSERT_EQ(view.Items.size(), 2u);
    // These captions join name and unit with a bare comma, unlike the lines of Show_CFG_List,
    // which put a space after it.
    EXPECT_EQ(view.Items[1].Caption, "Gas,ms");

    // With no file behind it the list empties.
    State.Settings.File_CFG_Name = "none.cfg";
    Designer_Add(State, 0, "", 0, "", 0);
    EXPECT_TRUE(Designer_Dismiss(State).Items.empty());
    EXPECT_TRUE(State.Config_Records.empty());
}

}  // namespace
}  // namespace converter
