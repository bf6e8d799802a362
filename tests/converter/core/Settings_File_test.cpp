/*
 * Checks how the program's settings get their defaults, are read from the .ini file in the working
 * folder and are written back. Most tests make a state for a temporary folder, load or save it,
 * and compare the settings or the exact bytes of the file. A state is filled with defaults first
 * and then loaded, so a key that is missing or unreadable leaves its default standing. Saving
 * merges into the file already there, which is why several tests prepare one by hand. The rest
 * cover the helpers for the program's name, the boolean words and the cell separator.
 */
#include "converter/core/settings/Settings_File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/File_Error.h"
#include "platform/Files.h"
#include "tests/converter/core/Converter_Fixture.h"
#include "tests/support/Environment_Change.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Read_Bytes;
using test_support::Temp_Folder;

// The settings file is named after the program and lies in the working folder, which is also the
// first folder for recordings.
TEST(Settings, DefaultsFollowTheWorkingFolder) {
    const std::string shop = test_support::Native("/work/shop");
    const Converter_State state = Make_Converter_State(shop, "Tarvex");
    EXPECT_EQ(state.Settings.File_CFG_Name, "KV_ECU.cfg");
    EXPECT_EQ(state.Settings.File_OSC_Path, shop);
    EXPECT_EQ(state.Settings.File_OSC_Name, "");
    EXPECT_EQ(state.Settings.Language, "");
    EXPECT_FALSE(state.Settings.Line_Number);
    EXPECT_TRUE(state.Settings.Launch_Excel);
    EXPECT_EQ(Settings_File_Path(state), test_support::Native("/work/shop/Tarvex.ini"));
}

#ifndef _WIN32
// POSIX systems take the language from the locale variables.
TEST(Settings, CellSeparatorFollowsTheSystemLanguage) {
    for (const auto& [locale, separator] :
         {std::pair{"ru_RU.UTF-8", ';'}, std::pair{"C", ' '}, std::pair{"de_DE.UTF-8", ' '}}) {
        // Set before the state is made, as the separator is chosen at that moment. LC_ALL takes
        // precedence over the other locale variables, so the machine's own language does not
        // decide the outcome.
        const test_support::Environment_Change change("LC_ALL", locale);
        EXPECT_EQ(Make_Converter_State("/w", "Tarvex").Field_Separator, separator) << locale;
    }
}
#endif

TEST(Settings, ProgramBaseNameIsTheExecutableWithoutFolderAndExtension) {
    EXPECT_EQ(Program_Base_Name_Of(test_support::Native("/opt/tools/Tarvex")), "Tarvex");
    EXPECT_EQ(Program_Base_Name_Of(test_support::Native("/opt/tools/Tarvex.exe")), "Tarvex");
    // Just the last extension goes, and a name without a folder is taken as it is.
    EXPECT_EQ(Program_Base_Name_Of("Renamed.v2.bin"), "Renamed.v2");
}

// With no file to merge into, the six basic keys are written in a fixed order. The further
// settings, such as the output folder and the window size, are left out while they have not been
// set.
TEST(Settings, FirstCloseWritesTheSixKeys) {
    Temp_Folder folder;
    Converter_State state = Make_State(folder);
    state.Settings.Language = "English";
    state.Settings.File_OSC_Path = "/data";
    state.Settings.File_OSC_Name = "trip.osc";
    Save_Settings(state);
    EXPECT_EQ(Read_Bytes(folder / "Tarvex.ini"),
              "File_CFG_Name                KV_ECU.cfg {}\r\n"
              "File_OSC_Path                /data {}\r\n"
              "File_OSC_Name                trip.osc {}\r\n"
              "Language                     English {}\r\n"
              "Line_Number                  False {}\r\n"
              "Launch_Excel                 True {}\r\n");
    // Saving leaves no key store loaded in the state.
    EXPECT_FALSE(state.Keyed_Store.Present());
}

TEST(Settings, HandWrittenFileIsReadAndRewrittenInPlace) {
    Temp_Folder folder;
    // Mixes the forms a reader may meet: a key the program does not know, keys in small letters,
    // and values after a blank or an equals sign, with or without braces.
    folder.Write("Tarvex.ini",
                 "about_1 Workshop Ltd {maker}\r\n"
                 "line_number=true\r\n"
                 "launch_excel=maybe\r\n"
                 "file_osc_name=\r\n"
                 "language = Russian\r\n");
    Converter_State state = Make_State(folder);
    state.Settings.Language = "";
    Load_Settings(state);
    EXPECT_TRUE(state.Settings.Line_Number);
    EXPECT_TRUE(state.Settings.Launch_Excel);      // "maybe" keeps the default
    EXPECT_EQ(state.Settings.File_OSC_Name, " ");  // a key with nothing after it
    // The blank after the key already ends it, so the equals sign becomes part of the value. In
    // line_number=true the sign follows the key directly and is taken as the separator.
    EXPECT_EQ(state.Settings.Language, "= Russian");
    EXPECT_EQ(state.Settings.File_CFG_Name, "KV_ECU.cfg");
    EXPECT_FALSE(state.Keyed_Store.Present());

    state.Settings.Language = "Russian";
    state.Settings.File_OSC_Name = "trip.osc";
    Save_Settings(state);
    // The lines keep the order of the file, and keys it lacked are added at the end. The unknown
    // key stays with its value and its text in braces, though in capitals; known keys get the
    // program's spelling. The unreadable "maybe" is replaced by the value in use.
    EXPECT_EQ(Read_Bytes(folder / "Tarvex.ini"),
              "ABOUT_1                      Workshop Ltd {maker}\r\n"
              "Line_Number                  True {}\r\n"
              "Launch_Excel                 True {}\r\n"
              "File_OSC_Name                trip.osc {}\r\n"
              "Language                     Russian {}\r\n"
              "File_CFG_Name                KV_ECU.cfg {}\r\n"
              "File_OSC_Path                " +
                  folder.Path() + " {}\r\n");
}

TEST(Bool_To_Text, GivesCapitalisedWords) {
    // These are the words written to the settings file; reading accepts small letters as well.
    EXPECT_EQ(Bool_To_Text(true), "True");
    EXPECT_EQ(Bool_To_Text(false), "False");
}

TEST(Settings, RoundTripKeepsEveryValue) {
    Temp_Folder folder;
    Converter_State state = Make_State(folder);
    // The names and folders contain blanks to show that a blank ends the key but not the value.
    // Both booleans are the opposite of their defaults, so a lost key would be noticed.
    state.Settings.File_CFG_Name = "Other.cfg";
    state.Settings.File_OSC_Path = "/x y/z";
    state.Settings.File_OSC_Name = "a b.osc";
    state.Settings.Language = "Deutsch";
    state.Settings.Line_Number = true;
    state.Settings.Launch_Excel = false;
    state.Settings.Output_Folder = "/tables here";
    state.Settings.Time_Column = true;
    state.Settings.Window_Width = 640;
    state.Settings.Window_Height = 520;
    state.Settings.Plot_Width = 1000;
    state.Settings.Plot_Height = 700;
    // The path has a colon of its own, which must not be taken for the one before the channel
    // list.
    state.Settings.Plot_Channels =
        Settings_Class::Plot_Channel_Choice{"C:\\cfg\\Other.cfg", {2, 5, 14}};
    Save_Settings(state);
    // A fresh state for the same folder: what it holds after loading beyond its defaults can have
    // come from the file alone.
    Converter_State loaded = Make_State(folder);
    Load_Settings(loaded);
    EXPECT_EQ(loaded.Settings.File_CFG_Name, "Other.cfg");
    EXPECT_EQ(loaded.Settings.File_OSC_Path, "/x y/z");
    EXPECT_EQ(loaded.Settings.File_OSC_Name, "a b.osc");
    EXPECT_EQ(loaded.Settings.Language, "Deutsch");
    EXPECT_TRUE(loaded.Settings.Line_Number);
    EXPECT_FALSE(loaded.Settings.Launch_Excel);
    EXPECT_EQ(loaded.Settings.Output_Folder, "/tables here");
    EXPECT_TRUE(loaded.Settings.Time_Column);
    EXPECT_EQ(loaded.Settings.Window_Width, 640);
    EXPECT_EQ(loaded.Settings.Window_Height, 520);
    EXPECT_EQ(loaded.Settings.Plot_Width, 1000);
    EXPECT_EQ(loaded.Settings.Plot_Height, 700);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(loaded.Settings.Plot_Channels,
              (Settings_Class::Plot_Channel_Choice{"C:\\cfg\\Other.cfg", {2, 5, 14}}));
}

// The plot's channels, with their configuration (before the last colon); what is not a position
// is left out.
TEST(Settings, PlotChannelsAreReadAsPositions) {
    struct Case {
        const char* Line;  // the key's line, or nothing
        // No value means that the key is absent. That differs from a choice with an empty list,
        // where the key names a configuration but no channels.
        std::optional<Settings_Class::Plot_Channel_Choice> Channels;
    };
    using Choice = Settings_Class::Plot_Channel_Choice;
    // In the fourth line the last colon separates C:\a:b.cfg from the list. Of its entries, 2 and
    // 7 remain: x and 4z are not numbers, and 0 and -1 lie below the first position, 1. Without a
    // colon the whole value is the list and the configuration's name is empty.
    const Case cases[] = {
        {"", std::nullopt},
        {"Plot_Channels KV_ECU.cfg: {}\r\n", Choice{"KV_ECU.cfg", {}}},
        {"Plot_Channels KV_ECU.cfg:1,3,12 {}\r\n", Choice{"KV_ECU.cfg", {1, 3, 12}}},
        {"Plot_Channels C:\\a:b.cfg:2 , x,0,-1,4z,7 {}\r\n", Choice{"C:\\a:b.cfg", {2, 7}}},
        {"Plot_Channels 1,3 {}\r\n", Choice{"", {1, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        Temp_Folder folder;
        folder.Write("Tarvex.ini", std::string("Language English {}\r\n") + c.Line);
        Converter_State state = Make_State(folder);
        Load_Settings(state);
        EXPECT_EQ(state.Settings.Plot_Channels, c.Channels);
        // Written back only when there is one.
        Save_Settings(state);
        // A choice without channels is written back too, so the key disappears just when there was
        // none.
        EXPECT_EQ(Read_Bytes(folder / "Tarvex.ini").find("Plot_Channels") != std::string::npos,
                  c.Channels.has_value());
    }
}

// The table format has its own key beside the six: read in any letter case, written only when
// it is not the default or is there already, so a csv user's file keeps its six keys.
// The first start (no settings file) writes workbooks; a settings file keeps what it says, and
// one without the key (written when .csv was the default) keeps .csv.
TEST(Settings, FirstStartWritesWorkbooks) {
    Temp_Folder folder;
    Converter_State first = Make_State(folder);
    // The first-start defaults come before loading, so that what the settings file says takes
    // precedence over them.
    Use_First_Start_Defaults(first);
    Load_Settings(first);
    EXPECT_EQ(first.Settings.Table_Format, Table_Type::Xlsx);
    Save_Settings(first);
    // The second start finds the file saved by the first and must read the workbook format from
    // it.
    Converter_State second = Make_State(folder);
    Use_First_Start_Defaults(second);
    Load_Settings(second);
    EXPECT_EQ(second.Settings.Table_Format, Table_Type::Xlsx);

    // Replaces that file with one that lacks the format key. Although the first-start defaults are
    // applied again, the format must then be .csv.
    folder.Write("Tarvex.ini", "Language                     English {}\r\n");
    Converter_State earlier = Make_State(folder);
    Use_First_Start_Defaults(earlier);
    Load_Settings(earlier);
    EXPECT_EQ(earlier.Settings.Table_Format, Table_Type::Csv);
}

TEST(Settings, TableFormatHasItsOwnKey) {
    struct Case {
        const char* File;  // before loading
        Table_Type Loaded;
        Table_Type Saved;
        const char* Line;  // the key's line after saving, or empty for none
    };
    // The four cases: the default adds no key; another format adds one; a key already there is
    // kept and updated even when the default is saved; an unknown format loads as .csv and its
    // line is rewritten.
    const Case cases[] = {
        {"", Table_Type::Csv, Table_Type::Csv, ""},
        {"", Table_Type::Csv, Table_Type::Xlsx, "Table_Format                 xlsx {}\r\n"},
        {"table_format=XLSX\r\n", Table_Type::Xlsx, Table_Type::Csv,
         "Table_Format                 csv {}\r\n"},
        {"Table_Format pdf {}\r\n", Table_Type::Csv, Table_Type::Csv,
         "Table_Format                 csv {}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        Temp_Folder folder;
        // An empty text means no file at all, rather than an empty file.
        if (*c.File != '\0') {
            folder.Write("Tarvex.ini", c.File);
        }
        Converter_State state = Make_State(folder);
        Load_Settings(state);
        EXPECT_EQ(state.Settings.Table_Format, c.Loaded);
        state.Settings.Table_Format = c.Saved;
        Save_Settings(state);
        const std::string saved = Read_Bytes(folder / "Tarvex.ini");
        const auto at = saved.find("Table_Format");
        // Cuts out the key's whole line with its line feed; the + 1 takes the line feed in. If the
        // key is absent, the comparison is with empty text.
        EXPECT_EQ(at == std::string::npos ? "" : saved.substr(at, saved.find('\n', at) + 1 - at),
                  c.Line);
        // Loading again shows that leaving the key out loses nothing: a file without it gives
        // .csv.
        Converter_State loaded = Make_State(folder);
        Load_Settings(loaded);
        EXPECT_EQ(loaded.Settings.Table_Format, c.Saved);
    }
}

TEST(Settings, UnwritableSettingsFileIsReportedAndKept) {
    Temp_Folder folder;
    const std::string path = folder.Write("Tarvex.ini", "Language English {}\r\n");
    // Leaves the file readable, so that its content can be compared afterwards, while writing to
    // it has to fail.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    Converter_State state = Make_State(folder);
    try {
        Save_Settings(state);
        FAIL() << "no error";
    } catch (const platform::File_Error& error) {
        // The error must name the file, so that the user can tell which one could not be written.
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
    // A failed save leaves the old content whole, neither emptied nor half written.
    EXPECT_EQ(Read_Bytes(path), "Language English {}\r\n");
}

TEST(Field_Separator, RussianGivesSemicolonElseBlank) {
    struct Case {
        const char* Language;
        char Expected;
    };
    // The Latin name is matched as a beginning, in any letter case: rUsSiAnX matches, while Russia
    // is one letter short. Anything else, an empty name included, gives a blank.
    const Case cases[] = {
        {"Russian (Russia)", ';'},
        {"RUSSIAN", ';'},
        {"rUsSiAnX", ';'},
        {"\xD0\xF3\xF1\xF1\xEA\xE8\xE9", ';'},  // the Cyrillic name as written
        {"\xF0\xF3\xF1\xF1\xEA\xE8\xE9", ' '},  // small first letter: no match
        {"Russia", ' '},
        {"English (United States)", ' '},
        {"Ukrainian (Ukraine)", ' '},
        {"", ' '},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Field_Separator_For(c.Language), c.Expected) << c.Language;
    }
}

}  // namespace
}  // namespace converter
