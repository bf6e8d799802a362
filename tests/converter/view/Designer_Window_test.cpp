/*
 * Checks the designer, which edits a list of configuration records and writes it to a file.
 * Designer_Open makes a Designer_Draft from the loaded configuration, Designer_Add and
 * Designer_Del change the draft, and Show_CFG_List gives its lines. State keeps its own records
 * until Create_CFG writes the draft into the working folder, makes that file the current
 * configuration and loads it back. Load_CFG therefore comes before Designer_Open wherever a test
 * starts from a file. The tests read the written files back to see which entries were replaced and
 * which were kept.
 */
#include "converter/view/Designer_Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/language/Language_Texts.h"
#include "converter/view/Main_Window.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "tests/converter/core/Converter_Fixture.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Read_Bytes;
using test_support::Temp_Folder;

// Folder stands before State because State is made from it. Draft is separate from
// State.Config_Records, so a test can change one and check that the other stays as it was.
class Designer : public ::testing::Test {
  protected:
    Temp_Folder Folder;
    Converter_State State = Make_State(Folder);
    Designer_Draft Draft;
};

TEST(Designer_Keys, ListTheChannelsAndUnitsInItemOrder) {
    // The order is part of the contract: Designer_Add receives item positions and stores the key
    // found there. If TempVap moved from position 3, choosing the third index would write another
    // channel into the file.
    EXPECT_EQ(Channel_Keys.size(), 14u);
    EXPECT_EQ(Channel_Keys[0], "RPM");
    EXPECT_EQ(Channel_Keys[3], "TempVap");
    EXPECT_EQ(Channel_Keys[13], "Detonation");
    // Dim_Volt stands at positions 2 and 3, so two items of the unit list lead to the same stored
    // key.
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
    ASSERT_EQ(texts.Name_Items.size(), Channel_Keys.size());
    EXPECT_EQ(texts.Name_Items[0], "R.P.M.");
    EXPECT_EQ(texts.Name_Items[3], "Vaporizer temperature");
    EXPECT_EQ(texts.Name_Items[13], "Detonation");
    // The degree sign and the "C" are separate literals because a hex escape takes in every hex
    // digit that follows, and C is one.
    EXPECT_EQ(texts.Dim_Items, (std::vector<std::string>{"rpm", "bar", "v", "v",
                                                         "\xB0"
                                                         "C",
                                                         "ms"}));
    EXPECT_EQ(texts.Language_Charset, 1);
}

TEST_F(Designer, TextsFollowTheLanguage) {
    Folder.Write("Russian.lng",
                 "Single_Byte_Character 204\r\n"
                 "Form_CFG \xC4\xE8\xE7\xE0\xE9\xED\xE5\xF0\r\n"
                 "RPM \xCE\xE1\xEE\xF0\xEE\xF2\xFB\r\n"
                 "Dim_Volt \xC2\r\n"
                 "Button_CFG_Add\r\n");
    State.Settings.Language = "Russian";
    Apply_Language_Charset(State);
    const Designer_Texts texts = Designer_FormActivate(State);
    // The file gives only the first word of the caption. " OSC" is added to it, just as with the
    // built-in text.
    EXPECT_EQ(texts.Caption, "\xC4\xE8\xE7\xE0\xE9\xED\xE5\xF0 OSC");
    EXPECT_EQ(texts.Name_Items[0], "\xCE\xE1\xEE\xF0\xEE\xF2\xFB");
    // Gas is not in the language file, so its built-in text is used among the translated ones.
    EXPECT_EQ(texts.Name_Items[1], "Gas");
    // One Dim_Volt entry in the file fills both voltage items.
    EXPECT_EQ(texts.Dim_Items[2], "\xC2");
    EXPECT_EQ(texts.Dim_Items[3], "\xC2");
    EXPECT_EQ(texts.Button_CFG_Add, "Button_CFG_Add");  // an empty text shows the key
    EXPECT_EQ(texts.Language_Charset, 204);
    EXPECT_FALSE(State.Language.Catalogue.Is_Open());
}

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
    // A chosen item wins over typed text: item 2 with "x" typed gives Petrol. Without an item, or
    // with a position past the end such as 14 of 14 channels, the typed text is stored unchanged.
    // Places are held to 0 through 3, so 9 becomes 3 and -1 becomes 0.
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
        // A fresh draft for each case, so that the record to look at is always the first and only
        // one.
        Designer_Draft draft;
        Designer_Add(draft, c.Name_Item, c.Typed_Name, c.Dim_Item, c.Typed_Dim, c.Places);
        ASSERT_EQ(draft.Records.size(), 1u);
        const auto& record = draft.Records[0];
        EXPECT_EQ(record.Name, c.Name) << c.Typed_Name;
        EXPECT_EQ(record.Dim, c.Dim) << c.Typed_Name;
        EXPECT_EQ(record.Prec, c.Prec) << c.Typed_Name;
        EXPECT_TRUE(record.Active) << c.Typed_Name;
    }
}

TEST_F(Designer, AddAppendsAndDeleteRemovesTheLastOfTheDraftOnly) {
    Folder.Write("KV_ECU.cfg", "[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=Lambda\r\n");
    Load_CFG(State);
    // The draft starts with the one loaded record, Lambda, and remembers the full path of the file
    // it was opened on.
    Draft = Designer_Open(State);
    EXPECT_EQ(Draft.Opened_On, Folder / "KV_ECU.cfg");
    Designer_Del(Draft);
    // One record was opened and one deleted, so nothing is left and the delete button has to be
    // off.
    EXPECT_FALSE(Designer_Can_Delete(Draft));
    Designer_Del(Draft);  // an empty list stays empty
    EXPECT_TRUE(Draft.Records.empty());

    Designer_Add(Draft, 0, "", 0, "", 0);
    Designer_Add(Draft, 1, "", 5, "", 2);
    Designer_Add(Draft, std::nullopt, "Extra", std::nullopt, "", 0);
    ASSERT_EQ(Draft.Records.size(), 3u);
    EXPECT_EQ(Draft.Records[0].Name, "RPM");
    EXPECT_EQ(Draft.Records[1].Name, "Gas");
    EXPECT_TRUE(Designer_Can_Delete(Draft));

    Designer_Del(Draft);
    ASSERT_EQ(Draft.Records.size(), 2u);
    EXPECT_EQ(Draft.Records[1].Name, "Gas");

    // The main window's list is the configuration as loaded until Create.
    ASSERT_EQ(State.Config_Records.size(), 1u);
    EXPECT_EQ(State.Config_Records[0].Name, "Lambda");
}

TEST_F(Designer, ListLinesJoinNameAndUnitTexts) {
    // Name and unit are joined with a comma and a space even when one of them is empty. Known keys
    // are shown by their texts, other names as they are, and an inactive record is listed like the
    // rest.
    Draft.Records = {
        {"TempVap", "Dim_Degree", 1, true},
        {"Boost", "", 0, true},
        {"RPM", "Dim_RPM", 0, false},
        {"", "kPa", 2, true},
    };
    const std::vector<std::string> expected = {
        "Vaporizer temperature, \xB0"
        "C",
        "Boost, ", "R.P.M., rpm", ", kPa"};
    EXPECT_EQ(Show_CFG_List(State, Draft), expected);

    Folder.Write("Short.lng", "x\r\nTempVap Tv\r\nDim_Degree deg\r\n");
    // Setting the name is enough here: the next call reads the language file for itself and closes
    // the catalogue again before it returns.
    State.Settings.Language = "Short";
    EXPECT_EQ(Show_CFG_List(State, Draft)[0], "Tv, deg");
    EXPECT_FALSE(State.Language.Catalogue.Is_Open());

    Draft.Records.clear();
    EXPECT_TRUE(Show_CFG_List(State, Draft).empty());
}

TEST_F(Designer, CreateMakesAMissingFileHoldingExactlyTheList) {
    Draft.Records = {
        {"TempVap", "Dim_Degree", 1, true},
        {"Boost pressure", "", 3, false},
        {"RPM", "Dim_RPM", 0, true},
    };
    // A copy taken before the call, so that the comparison below does not depend on what happens
    // to Draft.
    const Config_Records written = Draft.Records;
    // One call does three things: it writes the file, makes it the current configuration and loads
    // it. The returned view already shows the loaded records.
    const Parameters_View view = Create_CFG(State, Draft, Folder / "New.cfg");
    EXPECT_EQ(State.Settings.File_CFG_Name, "New.cfg");
    EXPECT_EQ(view.Config_Text, "New.cfg");
    ASSERT_EQ(view.Items.size(), 3u);
    EXPECT_FALSE(view.Items[1].Checked);

    const platform::Profile_File profile(Folder / "New.cfg");
    EXPECT_EQ(profile.Read_String("LOG", "Quantity_GEN", ""), "3");
    EXPECT_EQ(profile.Read_String("GEN", "2_Name", ""), "Boost pressure");
    EXPECT_EQ(profile.Read_String("GEN", "2_Active", ""), "0");
    // Three records were written, so there must be no fourth entry. Read, unlike Read_String,
    // tells a missing key from an empty one.
    EXPECT_FALSE(profile.Read("GEN", "4_Name"));

    // Loaded back: the same list, its captions made anew.
    ASSERT_EQ(State.Config_Records.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const auto& record = State.Config_Records[i];
        EXPECT_EQ(record.Name, written[i].Name) << i;
        EXPECT_EQ(record.Dim, written[i].Dim) << i;
        EXPECT_EQ(record.Prec, written[i].Prec) << i;
        EXPECT_EQ(record.Active, written[i].Active) << i;
    }
    // The parameter list joins name and unit with a bare comma, where the designer's own list puts
    // a space after it.
    EXPECT_EQ(view.Items[0].Caption,
              "Vaporizer temperature,\xB0"
              "C");
}

TEST_F(Designer, CreateOverAnExistingFileKeepsWhatTheListDoesNotWrite) {
    // The file holds more than the designer knows about: a comment, a foreign key in [LOG], four
    // parameters and a [CAP] section with only two of the widths.
    Folder.Write("KV_ECU.cfg",
                 "; hand made\r\n[LOG]\r\nQuantity_GEN=4\r\nMaker=Workshop\r\n[GEN]\r\n"
                 "1_Name=Gas\r\n1_Dim=Dim_MS\r\n1_Prec=2\r\n1_Active=0\r\n"
                 "2_Name=Petrol\r\n2_Dim=Dim_MS\r\n"
                 "3_Name=Lambda\r\n4_Name=Power\r\n"
                 "[CAP]\r\nLength=48\r\nOffset=2\r\n");
    Load_CFG(State);
    Draft = Designer_Open(State);
    // Four records less three leaves Gas. With the one added below the draft has two, so entry 2
    // changes from Petrol to TPS while entries 3 and 4 lie beyond the list.
    Designer_Del(Draft);
    Designer_Del(Draft);
    Designer_Del(Draft);
    Designer_Add(Draft, 10, "", 2, "", 2);  // TPS, Dim_Volt
    ASSERT_EQ(Draft.Records.size(), 2u);

    Create_CFG(State, Draft, "KV_ECU.cfg");
    const platform::Profile_File profile(Folder / "KV_ECU.cfg");
    EXPECT_EQ(profile.Read_String("LOG", "Quantity_GEN", ""), "2");
    EXPECT_EQ(profile.Read_String("LOG", "Maker", ""), "Workshop");
    EXPECT_EQ(profile.Read_String("GEN", "1_Name", ""), "Gas");
    // The 0 comes from the file by way of the draft, which shows that opening and creating carry
    // the mark along. The added record gets 1.
    EXPECT_EQ(profile.Read_String("GEN", "1_Active", ""), "0");
    EXPECT_EQ(profile.Read_String("GEN", "2_Name", ""), "TPS");
    EXPECT_EQ(profile.Read_String("GEN", "2_Dim", ""), "Dim_Volt");
    EXPECT_EQ(profile.Read_String("GEN", "2_Prec", ""), "2");
    EXPECT_EQ(profile.Read_String("GEN", "2_Active", ""), "1");
    EXPECT_EQ(profile.Read_String("GEN", "3_Name", ""), "Lambda");  // beyond the list: kept
    EXPECT_EQ(profile.Read_String("GEN", "4_Name", ""), "Power");
    EXPECT_EQ(profile.Read_String("CAP", "Length", ""), "48");
    EXPECT_EQ(profile.Read_String("CAP", "Offset", ""), "2");
    EXPECT_FALSE(profile.Read("CAP", "Frequency"));  // its own widths, not added to
    EXPECT_TRUE(Read_Bytes(Folder / "KV_ECU.cfg").starts_with("; hand made\r\n"));

    // Quantity_GEN is now 2, so loading stops there although entries 3 and 4 are still in the
    // file.
    ASSERT_EQ(State.Config_Records.size(), 2u);
    EXPECT_EQ(State.Config_Records[1].Name, "TPS");
}

TEST_F(Designer, CreateTakesOnlyTheFileNameOfTheChosenPath) {
    Temp_Folder elsewhere;
    Designer_Add(Draft, 0, "", 0, "", 0);
    struct Case {
        std::string Chosen;
        const char* Name;
    };
    // Whatever folder is chosen, the file goes to the working folder, because the configuration is
    // kept in the settings by name alone.
    const Case cases[] = {
        {elsewhere / "Made.cfg", "Made.cfg"},
        {"Plain.cfg", "Plain.cfg"},
        {test_support::Native("sub/Deep.cfg"), "Deep.cfg"},
    };
    for (const auto& c : cases) {
        Create_CFG(State, Draft, c.Chosen);
        EXPECT_EQ(State.Settings.File_CFG_Name, c.Name) << c.Chosen;
        EXPECT_TRUE(platform::File_Exists(Folder / c.Name)) << c.Chosen;
        ASSERT_EQ(State.Config_Records.size(), 1u) << c.Chosen;
    }
    // The chosen folders must stay untouched: nothing is written to the other folder, and "sub" is
    // not even made.
    EXPECT_FALSE(platform::File_Exists(elsewhere / "Made.cfg"));
    EXPECT_FALSE(platform::Folder_Exists(Folder / "sub"));
}

TEST_F(Designer, CreateRefusedNamesTheFileAndLeavesItWhole) {
    const std::string path = Folder.Write("Locked.cfg", "[LOG]\r\nQuantity_GEN=0\r\n");
    // With only the right to read left, the write is refused while the test can still compare the
    // contents afterwards.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    Designer_Add(Draft, 0, "", 0, "", 0);
    try {
        Create_CFG(State, Draft, "Locked.cfg");
        FAIL() << "no error";
    } catch (const platform::File_Error& error) {
        // The message carries the full path, although the call was given only the file name.
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_EQ(Read_Bytes(path), "[LOG]\r\nQuantity_GEN=0\r\n");
    // The current name changes only after the file has been written, so a refusal leaves the
    // settings on the configuration that was in use.
    EXPECT_EQ(State.Settings.File_CFG_Name, "KV_ECU.cfg");  // still the current one
}

// A new file without [CAP] would have its recordings' header line read as samples.
TEST_F(Designer, CreateGivesANewFileTheWidthsOfTheConfigurationItWasOpenedOn) {
    const std::string standard =
        "Length=48|Frequency=3|File_Date=10|File_Time=5|ECU_Name=16|ECU_Date=10|ECU_Version=4";
    struct Case {
        const char* Opened_On;  // contents, or nullptr for no file
        std::string Widths;
    };
    // Widths found in the opened file are taken over, and each missing one gets its standard
    // value. In the first case 40, 2 and 12 come from the file, while File_Date, File_Time,
    // ECU_Date and ECU_Version fall back to 10, 5, 10 and 4.
    const Case cases[] = {
        {"[LOG]\r\nQuantity_GEN=0\r\n[CAP]\r\nLength=40\r\nFrequency=2\r\nECU_Name=12\r\n",
         "Length=40|Frequency=2|File_Date=10|File_Time=5|ECU_Name=12|ECU_Date=10|ECU_Version=4"},
        {"[LOG]\r\nQuantity_GEN=0\r\n", standard},
        {nullptr, standard},
    };
    for (const auto& c : cases) {
        // Both files must go before each case. A New.cfg left from the case before would keep its
        // own [CAP] widths, and a leftover Opened.cfg would spoil the case that has no file.
        std::filesystem::remove(Folder / "Opened.cfg");
        std::filesystem::remove(Folder / "New.cfg");
        if (c.Opened_On != nullptr) {
            Folder.Write("Opened.cfg", c.Opened_On);
        }
        State.Settings.File_CFG_Name = "Opened.cfg";
        // The order matters: Load_CFG fills State from Opened.cfg, and Designer_Open then notes
        // that file in the draft, from which Create takes the widths.
        Load_CFG(State);
        Draft = Designer_Open(State);
        Designer_Add(Draft, 0, "", 0, "", 0);
        Create_CFG(State, Draft, "New.cfg");

        // The widths are read back from the file itself. A key that was not written shows up as
        // "?" in the joined text.
        const platform::Profile_File created(Folder / "New.cfg");
        std::string widths;
        for (const char* key : {"Length", "Frequency", "File_Date", "File_Time", "ECU_Name",
                                "ECU_Date", "ECU_Version"}) {
            widths += std::string(widths.empty() ? "" : "|") + key + "=" +
                      created.Read_String("CAP", key, "?");
        }
        EXPECT_EQ(widths, c.Widths) << (c.Opened_On ? c.Opened_On : "no file");
        EXPECT_EQ(created.Read_String("LOG", "Quantity_GEN", ""), "1");
    }
}

// Made with Create and nothing else, a copy converts the sample exactly as the original does.
TEST_F(Designer, ACopyMadeWithCreateConvertsLikeTheOriginal) {
    std::filesystem::copy_file(std::string(DATA_FOLDER) + "/KV_ECU.cfg", Folder / "KV_ECU.cfg");
    std::filesystem::copy_file(std::string(DATA_FOLDER) + "/sample.osc", Folder / "sample.osc");
    State.Settings.Launch_Excel = false;
    // Line numbers are switched on, so they are part of the compared tables too.
    State.Settings.Line_Number = true;
    Open_Recording(State, Folder / "sample.osc");
    // Each run loads whichever configuration is current and writes the same sample.csv. The bytes
    // are therefore returned at once, before the next run overwrites them.
    auto convert = [&] {
        Load_CFG(State);
        test_support::Recording_Outlets outlets;
        EXPECT_EQ(Convert_Recording(State, outlets.Outlets()).Status, Convert_Status::Converted);
        return Read_Bytes(Folder / "sample.csv");
    };
    const std::string original = convert();

    // The draft goes from opening to Create without a change, so any difference between the tables
    // comes from how the file was written or read back.
    Load_CFG(State);
    Create_CFG(State, Designer_Open(State), "Copy.cfg");
    EXPECT_EQ(State.Settings.File_CFG_Name, "Copy.cfg");
    const std::string copy = convert();
    EXPECT_EQ(copy.size(), original.size());
    // A plain truth check, so that a mismatch does not print both tables in full. The sizes above
    // give the first hint.
    EXPECT_TRUE(copy == original);
}

}  // namespace
}  // namespace converter
