/*
 * Exercises the channel list from its configuration file to the captions shown to the user.
 * Load_CFG fills State.Config_Records from the file named in the settings, Save_CFG writes the
 * records back into that file, and Channel_Captions and Channel_Titles turn them into text in the
 * current language. The tests share a fixture with a temporary folder and a state made for it;
 * several set the records directly to test captions without a file.
 */
#include "converter/core/configuration/Configuration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "converter/core/language/Language_Texts.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "tests/converter/core/Converter_Fixture.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Read_Bytes;
using test_support::Temp_Folder;

// GoogleTest builds a new fixture for each test, so records, settings and files do not carry over
// from one test to the next.
class Config_Files : public ::testing::Test {
  protected:
    // The channels' captions in the current language, once loaded.
    std::vector<std::string> Load(const std::string& contents) {
        // Load_CFG takes no path but goes by State.Settings.File_CFG_Name, so this name has to
        // match the one Make_State sets.
        Folder.Write("KV_ECU.cfg", contents);
        Load_CFG(State);
        return Captions();
    }
    std::vector<std::string> Captions() { return Channel_Captions(State, State.Config_Records); }

    // Folder must stay declared before State: members are initialised in order of declaration, and
    // Make_State needs a folder that already exists.
    Temp_Folder Folder;
    Converter_State State = Make_State(Folder);
};

TEST_F(Config_Files, ReadsCountFieldsAndDefaults) {
    // Quantity_GEN decides how many entries are read, so 4_Name and 5_Name are passed over
    // although they are in the file.
    const auto captions = Load(
        "[LOG]\r\nQuantity_GEN=3\r\n[GEN]\r\n"
        "1_Name=RPM\r\n1_Dim=Dim_RPM\r\n1_Prec=0\r\n1_Active=1\r\n"
        "2_name = TempVap \r\n2_DIM=Dim_Degree\r\n2_Prec=300\r\n2_Active=0\r\n"
        "3_Name=Boost\r\n3_Prec=$A\r\n3_Active=x\r\n"
        "4_Name=Extra\r\n5_Name=More\r\n");
    ASSERT_EQ(State.Config_Records.size(), 3u);
    const auto& r = State.Config_Records;
    EXPECT_EQ(r[0].Name, "RPM");
    EXPECT_EQ(r[0].Dim, "Dim_RPM");
    EXPECT_TRUE(r[0].Active);
    EXPECT_EQ(r[1].Name, "TempVap");  // keys without regard to case, value trimmed
    // 300 is 256 + 44, so 44 is what remains in one byte.
    EXPECT_EQ(r[1].Prec, 44);         // only the low 8 bits of 300
    EXPECT_FALSE(r[1].Active);
    // The $ marks the hexadecimal number: $A is 10.
    EXPECT_EQ(r[2].Prec, 10);  // hexadecimal
    EXPECT_TRUE(r[2].Active);  // not a number: the default, active
    EXPECT_EQ(r[2].Dim, "");
    ASSERT_EQ(captions.size(), 3u);
    // Name and Dim are keys into the language texts: RPM is shown as "R.P.M." and Dim_RPM as
    // "rpm", joined by a comma without a space.
    EXPECT_EQ(captions[0], "R.P.M.,rpm");
    EXPECT_EQ(captions[2], "Boost");  // no unit: no comma; unknown key shown as is
}

TEST_F(Config_Files, CountWithoutGenSectionGivesEmptyInactiveEntries) {
    const auto captions = Load("[LOG]\r\nQuantity_GEN=2\r\n");
    ASSERT_EQ(State.Config_Records.size(), 2u);
    for (const auto& record : State.Config_Records) {
        EXPECT_EQ(record.Name, "");
        EXPECT_EQ(record.Prec, 0);
        // Without a [GEN] section an entry is inactive, whereas an unreadable Active value inside
        // the section counts as active.
        EXPECT_FALSE(record.Active);
    }
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[1], "");
}

TEST_F(Config_Files, UnusableCountsGiveEmptyLists) {
    // In turn: no count, a negative count and a count that is not a number. They give an empty
    // list without an error, unlike a count above the limit.
    for (const char* contents : {"[GEN]\r\n1_Name=RPM\r\n", "[LOG]\r\nQuantity_GEN=-4\r\n",
                                 "[LOG]\r\nQuantity_GEN=many\r\n"}) {
        Load(contents);
        EXPECT_TRUE(State.Config_Records.empty()) << contents;
    }
    State.Settings.File_CFG_Name = "missing.cfg";
    Load_CFG(State);
    EXPECT_TRUE(State.Config_Records.empty());
}

TEST_F(Config_Files, HugeCountIsRefusedNamingTheFile) {
    // One entry is loaded first, so that the empty list at the end shows that a refused load drops
    // the earlier records too.
    Load("[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=RPM\r\n");
    Folder.Write("KV_ECU.cfg", "[LOG]\r\nQuantity_GEN=2000000000\r\n");
    try {
        Load_CFG(State);
        FAIL() << "no error";
    } catch (const text::Problem_Error& error) {
        const std::string message = Worded_UTF8(State, error.What());
        EXPECT_EQ(message, Folder / "KV_ECU.cfg" +
                               ": invalid configuration: \"Quantity_GEN\" is 2000000000, more "
                               "than 10000");
        // Worded when shown, in the window's language of then.
        std::filesystem::copy_file(std::string(DATA_FOLDER) + "/Russian.lng",
                                   Folder / "Russian.lng");
        State.Settings.Language = "Russian";
        // The same caught error is worded a second time, which works because it carries the
        // problem and its values instead of finished text.
        EXPECT_EQ(Worded_UTF8(State, error.What()),
                  Folder / "KV_ECU.cfg" +
                      ": неверная конфигурация: «Quantity_GEN» равно 2000000000, больше 10000");
    }
    EXPECT_TRUE(State.Config_Records.empty());
}

TEST_F(Config_Files, SaveRewritesTheListsKeysAndKeepsTheRest) {
    const std::string original =
        "; made by hand\r\n[LOG]\r\nQuantity_GEN=3\r\n[GEN]\r\n"
        "1_Name=RPM\r\n1_Dim=Dim_RPM\r\n1_Prec=0\r\n1_Active=1\r\n"
        "2_Name=Gas\r\n2_Dim=Dim_MS\r\n2_Prec=2\r\n2_Active=1\r\n"
        "3_Name=Petrol\r\n"
        "4_Name=Four\r\n5_Name=Five\r\n\r\n[CAP]\r\nLength=48\r\n";
    Load(original);
    State.Config_Records[1].Active = false;
    State.Config_Records[2].Prec = 3;
    Save_CFG(State);
    // Keys that exist are changed where they stand, as 2_Active is. Entry 3 had just a name, so
    // its Dim, Prec and Active are added at the end of [GEN], before the blank line, with the
    // default Active=1 written out. The comment, entries 4 and 5 beyond the count, and [CAP] stay
    // as they were.
    EXPECT_EQ(Read_Bytes(Folder / "KV_ECU.cfg"),
              "; made by hand\r\n[LOG]\r\nQuantity_GEN=3\r\n[GEN]\r\n"
              "1_Name=RPM\r\n1_Dim=Dim_RPM\r\n1_Prec=0\r\n1_Active=1\r\n"
              "2_Name=Gas\r\n2_Dim=Dim_MS\r\n2_Prec=2\r\n2_Active=0\r\n"
              "3_Name=Petrol\r\n"
              "4_Name=Four\r\n5_Name=Five\r\n3_Dim=\r\n3_Prec=3\r\n3_Active=1\r\n"
              "\r\n[CAP]\r\nLength=48\r\n");
    // Reading the file again replaces the edited records, so the checks below see what was saved
    // and not what was left in memory.
    Load_CFG(State);
    EXPECT_EQ(State.Config_Records[2].Prec, 3);
    EXPECT_FALSE(State.Config_Records[1].Active);
}

TEST_F(Config_Files, SaveLeavesAMissingFileMissingAndRefusesAReadOnlyOne) {
    State.Settings.File_CFG_Name = "none.cfg";
    // One record gives Save_CFG something to write, so the absent file is not merely the result of
    // an empty list.
    State.Config_Records.resize(1);
    Save_CFG(State);
    EXPECT_FALSE(platform::File_Exists(Folder / "none.cfg"));

    State.Settings.File_CFG_Name = "KV_ECU.cfg";
    const std::string path = Folder.Write("KV_ECU.cfg", "[LOG]\r\nQuantity_GEN=1\r\n");
    // Without a further option, permissions() replaces the whole set of bits, which takes away the
    // right to write.
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_THROW(Save_CFG(State), platform::File_Error);
    EXPECT_EQ(Read_Bytes(path), "[LOG]\r\nQuantity_GEN=1\r\n");
}

// Four cells of eight characters hold 32, and what goes beyond is dropped: of 34 characters the
// final "zz" appears in no cell.
TEST_F(Config_Files, TitleCellsCutTheCaptionIntoEightCharacterPieces) {
    struct Case {
        std::string Name;
        std::array<std::string, 4> Cells;
    };
    const Case cases[] = {
        {"12345678", {"12345678", "", "", ""}},
        {"123456789", {"12345678", "9", "", ""}},
        {std::string(32, 'x'), {"xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx"}},
        {std::string(32, 'y') + "zz", {"yyyyyyyy", "yyyyyyyy", "yyyyyyyy", "yyyyyyyy"}},
        {"", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        State.Config_Records.assign(1, Config_Record{});
        // The name is no known key and the record has no unit, so the caption is the name itself,
        // without a comma.
        State.Config_Records[0].Name = c.Name;
        EXPECT_EQ(Channel_Titles(State, State.Config_Records)[0], c.Cells) << c.Name;
        EXPECT_EQ(Captions()[0], c.Name);  // the caption itself stays whole
    }
}

TEST_F(Config_Files, CaptionsFollowTheLanguage) {
    Folder.Write("Short.lng", "Single_Byte_Character 1\r\nTempVap Tv\r\nDim_Degree C\r\n");
    State.Config_Records.assign(1, Config_Record{"TempVap", "Dim_Degree", 1, true});
    // The cells count the degree sign as the single byte B0: "ature," is six characters, and B0
    // and C fill the third cell to eight. The literal is split after \xB0 because C is a
    // hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(Channel_Titles(State, State.Config_Records)[0], (Title_Cells{"Vaporize", "r temper",
                                                                           "ature,\xB0"
                                                                           "C",
                                                                           ""}));
    // Changing the setting is enough. The records hold keys and not translated text, so they need
    // no reloading.
    State.Settings.Language = "Short";
    EXPECT_EQ(Captions()[0], "Tv,C");
    EXPECT_EQ(Channel_Titles(State, State.Config_Records)[0], (Title_Cells{"Tv,C", "", "", ""}));
    EXPECT_FALSE(State.Language.Catalogue.Is_Open());  // tables closed after the batch
}

TEST_F(Config_Files, SetAllActiveMarksEveryEntry) {
    Set_All_Active(State, true);  // an empty list stays empty
    EXPECT_TRUE(State.Config_Records.empty());
    State.Config_Records.resize(3);
    Set_All_Active(State, true);
    for (const auto& record : State.Config_Records) {
        EXPECT_TRUE(record.Active);
    }
    Set_All_Active(State, false);
    for (const auto& record : State.Config_Records) {
        EXPECT_FALSE(record.Active);
    }
}

TEST_F(Config_Files, FindsConfigurationNamesWithoutExtension) {
    Folder.Write("b.cfg", "");
    Folder.Write("a.b.cfg", "");
    Folder.Write("notes.txt", "");
    auto names = Find_CFG_Files(State);
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // Just the last extension is taken off, so "a.b.cfg" keeps its inner dot.
    EXPECT_EQ(names, (std::vector<std::string>{"a.b", "b"}));
}

TEST_F(Config_Files, AbsoluteConfigurationNameIsTakenAsItStands) {
    // The file lies in a second folder, so it is found only if its path is not joined to the
    // state's own folder.
    Temp_Folder other;
    other.Write("x.cfg", "[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=Gas\r\n");
    State.Settings.File_CFG_Name = other / "x.cfg";
    Load_CFG(State);
    ASSERT_EQ(State.Config_Records.size(), 1u);
    EXPECT_EQ(State.Config_Records[0].Name, "Gas");
}

}  // namespace
}  // namespace converter
