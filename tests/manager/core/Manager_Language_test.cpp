/*
 * Follows the path from a system language identifier and an application's settings file to the
 * texts and font of the manager's window. Detect_Language picks a table row, Load_LNG_Settings
 * lays the settings over defaults in an LNG_Data_record, the font parsers read single values,
 * LNG_Text looks keys up through LNG_Tables, and Apply_MNG_Language runs the chain on a
 * Manager_State. The fixtures write real files into a temporary folder, so what a load finds
 * depends on what the test wrote before it. Fallbacks are checked at each stage: the English name,
 * the standard font, the built-in text and finally the key itself.
 */
#include "manager/core/Manager_Language.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/core/Manager_Texts.h"
#include "manager/core/Point_List.h"
#include "manager/view/Manager_State.h"
#include "manager/view/Manager_Window_Texts.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "tests/support/Temp_Folder.h"
#include "tests/support/Unreadable_File.h"

namespace {

using namespace manager;
using test_support::Temp_Folder;

// The low ten bits name the language and the bits above them the region: 0x0409 and 0x0809 share
// 0x09 and differ only in region, which the tests for an unlisted system language rely on.
constexpr std::uint32_t English_US = 0x0409;
constexpr std::uint32_t Russian = 0x0419;
constexpr std::uint32_t English_UK = 0x0809;

// Red is the low byte and blue the third one, so this is half-strength blue; "clred" reads as
// 0x0000FF by the same order.
constexpr std::uint32_t Navy = 0x800000;

// The styles as words, for readable comparisons.
std::string Styles(const Font_Style_Set& style) {
    // The words come out in this fixed order whatever order the settings used, so "fsItalic
    // fsBold" compares as "bold italic".
    std::string words;
    const auto add = [&](bool on, const char* word) {
        if (on) {
            words += words.empty() ? word : std::string(" ") + word;
        }
    };
    add(style.Bold, "bold");
    add(style.Italic, "italic");
    add(style.Underline, "underline");
    add(style.Strike_Out, "strike-out");
    return words;
}

// ----- Detect_Language -----

TEST(Detect_Language, TakesTheMatchingRowWithAnUpperCaseCode) {
    struct Case {
        std::uint32_t Id;
        std::int32_t Index;
        std::string Name;
        std::string Code;
    };
    // Index is compared with literal numbers, so renumbering the rows shows up here.
    for (const Case& c : {Case{English_US, 1, "English", "EN"}, Case{Russian, 2, "Russian", "RU"},
                          Case{0x042A, 37, "Vietnamese", "VI"}}) {
        LNG_Data_record data;
        ASSERT_TRUE(Detect_Language(data, c.Id)) << c.Name;
        EXPECT_EQ(data.Lang_ID, c.Id);
        EXPECT_EQ(data.Index, c.Index);
        EXPECT_EQ(data.Name, c.Name);
        EXPECT_EQ(data.Code, c.Code);
    }
}

TEST(Detect_Language, AnotherSubLanguageFindsNoRowAndChangesNothingElse) {
    // The record is filled beforehand to show what a failed search leaves alone. Lang_ID is
    // overwritten even then, so it cannot serve as a sign of success; only the return value can.
    LNG_Data_record data;
    data.Index = 5;
    data.Name = "Deutsch";
    data.Code = "DE";
    EXPECT_FALSE(Detect_Language(data, English_UK));
    EXPECT_EQ(data.Lang_ID, English_UK);
    EXPECT_EQ(data.Index, 5);
    EXPECT_EQ(data.Name, "Deutsch");
    EXPECT_EQ(data.Code, "DE");
}

// The system's locale, mapped to its Windows identifier, picks the manager's language; a
// region the table does not list gives English.
TEST(Detect_Language, LocalesOfTheSystemFindTheirLanguage) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"hi_IN.UTF-8", "Hindi"},   {"id_ID", "Indonesian"}, {"ms_MY", "Malay"},
        {"ru_RU.UTF-8", "Russian"}, {"pt_PT", "Portuguese"}, {"fr_CA", "English"},
        {"es_MX", "English"},       {"de_LU", "English"},    {"en_GB", "English"},
        {"C", "English"},
    };
    for (const auto& [locale, language] : cases) {
        LNG_Data_record data;
        // A failed search leaves Name empty in this fresh record, so the caller has to supply the
        // default, here the name in entry 0. Canadian French ends up as English this way, not as
        // the French of another region.
        if (!Detect_Language(data, platform::Language_Of_Locale(locale).Id)) {
            data.Name = LNG_Types[0].Name;
        }
        EXPECT_EQ(data.Name, language) << locale;
    }
}

// ----- Load_LNG_Settings -----

struct Load_LNG_Settings_Test : ::testing::Test {
    // Loads the settings of the application "Tool" in the temporary folder.
    LNG_Data_record Load(std::uint32_t system_language = English_US) {
        // Each call starts from a fresh record, so a value from an earlier load in the same test
        // cannot pass for a default.
        LNG_Data_record data;
        Load_LNG_Settings(data, Temp.Path(), "Tool", system_language);
        return data;
    }
    void Write_Settings(const std::string& text) { Temp.Write("Tool.ini", text); }
    std::string Language_File(const std::string& name) const {
        return Temp / ("Language/" + name + ".lng");
    }

    Temp_Folder Temp;
};

TEST_F(Load_LNG_Settings_Test, WithoutSettingsTheSystemLanguageAndDefaultsCount) {
    LNG_Data_record data;
    // Name, character set, size and colour start out different from the defaults expected below,
    // which proves that loading resets them and does not just leave untouched what the settings do
    // not mention.
    data.Font_Name = "Arial";
    data.Font_Charset = 204;
    data.Font_Size = 20;
    data.Font_Style = {};
    data.Font_Color = Navy;
    Load_LNG_Settings(data, Temp.Path(), "Tool", Russian);
    EXPECT_EQ(data.Name, "Russian");
    EXPECT_EQ(data.Index, 2);
    EXPECT_EQ(data.File, Language_File("Russian"));
    EXPECT_EQ(data.Font_Name, "MS Sans Serif");
    EXPECT_EQ(data.Font_Charset, 1);
    EXPECT_EQ(data.Font_Size, 10);
    EXPECT_EQ(Styles(data.Font_Style), "bold");
    EXPECT_EQ(data.Font_Color, Window_Text_Colour);

    // An identifier without a row leaves Index at 0 and Code empty, yet Name and File still fall
    // back to English.
    const LNG_Data_record unknown = Load(English_UK);
    EXPECT_EQ(unknown.Name, "English");
    EXPECT_EQ(unknown.Index, 0);
    EXPECT_EQ(unknown.Code, "");
    EXPECT_EQ(unknown.File, Language_File("English"));
}

TEST_F(Load_LNG_Settings_Test, ReadsLanguageAndItsFontKeys) {
    // Two line forms are mixed: key, blanks, value and a comment in braces, or key=value. The
    // comment is dropped and the blank inside "Arial Cyr" stays. English_N comes first and matches
    // the system language, but the prefix of the font keys is taken from the Language value, so
    // Tahoma is passed over.
    Write_Settings(
        "File_OSC_Path                /data {}\r\n"
        "Language                     Russian {chosen in the menu}\r\n"
        "English_N                    Tahoma {}\r\n"
        "Russian_N                    Arial Cyr {}\r\n"
        "Russian_C=460\r\n"
        "Font_Size                    14 {}\r\n"
        "Font_Style                   fsItalic fsUnderline {}\r\n"
        "Font_Color                   clNavy {}\r\n");
    const LNG_Data_record data = Load(English_US);
    EXPECT_EQ(data.Name, "Russian");
    EXPECT_EQ(data.Index, 1);  // the system's language, whatever the file says
    EXPECT_EQ(data.File, Language_File("Russian"));
    EXPECT_EQ(data.Font_Name, "Arial Cyr");
    // The record keeps the full number; it is cut to its low byte only on the way to the window.
    EXPECT_EQ(data.Font_Charset, 460);
    EXPECT_EQ(data.Font_Size, 14);
    EXPECT_EQ(Styles(data.Font_Style), "italic underline");
    EXPECT_EQ(data.Font_Color, Navy);
}

// Without "<Language>_C" the language file names the character set: the manager's own in
// Language/, else the application's beside its settings (the converter's layout).
TEST_F(Load_LNG_Settings_Test, WithoutItsCharsetTheLanguageFileNamesIt) {
    Write_Settings("Language Russian {}\r\n");
    EXPECT_EQ(Load().Font_Charset, 1);
    // Each step adds a source that outranks the one before: 1 by default, 204 from beside the
    // settings, 238 from Language/, then 161 from Russian_C. Single_Byte_Character is on the first
    // line here and on the second line below, so the first line does count for this key, unlike
    // for the window's texts.
    Temp.Write("Russian.lng", "Single_Byte_Character 204\r\nDim_RPM x\r\n");
    EXPECT_EQ(Load().Font_Charset, 204);
    std::filesystem::create_directories(Temp / "Language");
    Temp.Write("Language/Russian.lng", "Russian\r\nSingle_Byte_Character 238\r\n");
    EXPECT_EQ(Load().Font_Charset, 238);
    Write_Settings("Language Russian {}\r\nRussian_C 161 {}\r\n");
    EXPECT_EQ(Load().Font_Charset, 161);
}

TEST_F(Load_LNG_Settings_Test, KeysCountInAnySectionAndTheFirstOneWins) {
    // The key that wins is each time the one with unusual letter case. A search that minded case
    // would give Russian, and for Polish the font Courier.
    Write_Settings(
        "[Main]\r\n"
        "language=Polish\r\n"
        "Language=Russian\r\n"
        "[Fonts]\r\n"
        "POLISH_N Verdana\r\n"
        "Polish_N Courier\r\n");
    const LNG_Data_record data = Load();
    EXPECT_EQ(data.Name, "Polish");
    EXPECT_EQ(data.Font_Name, "Verdana");
    EXPECT_EQ(data.File, Language_File("Polish"));
}

TEST_F(Load_LNG_Settings_Test, ValuesThatDoNotReadKeepTheDefaults) {
    // The system language has no row, so the name falls back to English and English_C is the key
    // that applies. A value that reads only in part is dropped whole: "12pt" gives the default 10,
    // not 12.
    Write_Settings(
        "English_C   cyrillic {}\r\n"
        "Font_Size   12pt {}\r\n"
        "Font_Color  navy blue {}\r\n");
    const LNG_Data_record data = Load(English_UK);
    EXPECT_EQ(data.Name, "English");
    EXPECT_EQ(data.Font_Name, "MS Sans Serif");
    EXPECT_EQ(data.Font_Charset, 1);
    EXPECT_EQ(data.Font_Size, 10);
    EXPECT_EQ(Styles(data.Font_Style), "bold");
    EXPECT_EQ(data.Font_Color, Window_Text_Colour);
}

TEST_F(Load_LNG_Settings_Test, AnEmptyStyleIsNoStyle) {
    // A key that is present without a value differs from a missing key: missing leaves the default
    // bold, present clears all the styles.
    for (const char* line : {"Font_Style\r\n", "Font_Style {}\r\n", "Font_Style=\r\n"}) {
        Write_Settings(line);
        EXPECT_EQ(Styles(Load().Font_Style), "") << line;
    }
}

TEST_F(Load_LNG_Settings_Test, TheLanguageNameKeepsItsLetterCase) {
    // The name goes into the file path as written, which matters where file names are
    // case-sensitive. LNG_Text also tells "english" from "English".
    Write_Settings("Language english {}\r\nenglish_N Arial {}\r\n");
    const LNG_Data_record data = Load();
    EXPECT_EQ(data.Name, "english");
    EXPECT_EQ(data.Font_Name, "Arial");
    EXPECT_EQ(data.File, Language_File("english"));
}

// ----- Parse_Font_Style and Colour_From_Text -----

TEST(Parse_Font_Style, ReadsStyleNamesUntilSomethingElseStands) {
    // Reading runs from the left over blanks and tabs, and stops at the first thing that is no
    // style name, keeping what it has: the comma leaves only bold, and "junk" hides the fsBold
    // after it. Names may touch each other. "fsStrike" is just the beginning of a name and gives
    // nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fsBold", "bold"},
        {"fsBold fsItalic", "bold italic"},
        {"fsItalic fsBold", "bold italic"},
        {"FSUNDERLINE", "underline"},
        {"fsUnderline fsStrikeOut", "underline strike-out"},
        {"fsBoldfsItalic", "bold italic"},
        {"fsStrikeOut \t fsbold", "bold strike-out"},
        {"fsBold fsItalic fsUnderline fsStrikeOut", "bold italic underline strike-out"},
        {"fsBold,fsItalic", "bold"},
        {"fsItalic junk fsBold", "italic"},
        {"[fsBold]", ""},
        {"fsStrike", ""},
        {"bold", ""},
        {"", ""},
    };
    for (const auto& [text, styles] : cases) {
        EXPECT_EQ(Styles(Parse_Font_Style(text)), styles) << "'" << text << "'";
    }
}

TEST(Colour_From_Text, ReadsColourNamesAndNumbers) {
    // A name needs its "cl" and has to match as a whole, in any letter case. Numbers are decimal,
    // or hexadecimal after "$", and -1 wraps round to 0xFFFFFFFF. System colours carry 0xFF in the
    // top byte, so "$FF000008" is the same as clWindowText. Anything left over makes the whole
    // text unreadable: "12abc" is not 12.
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"clNavy", Navy},
        {"CLNAVY", Navy},
        {"clred", 0x0000FF},
        {"clWindowText", Window_Text_Colour},
        {"clBtnFace", 0xFF00000F},
        {"255", 255},
        {"$FF", 255},
        {"$FF000008", Window_Text_Colour},
        {"-1", 0xFFFFFFFF},
        {"clNavyBlue", std::nullopt},
        {"Navy", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, colour] : cases) {
        EXPECT_EQ(Colour_From_Text(text), colour) << "'" << text << "'";
    }
}

// ----- The language file and LNG_Text -----

struct LNG_Text_Test : ::testing::Test {
    // The record is filled by hand, so no settings take part. The name must not be exactly
    // "English", since the language file would then be ignored.
    LNG_Text_Test() {
        Data.Name = "Russian";
        Data.File = Temp / "Russian.lng";
    }
    void Write_Language(const std::string& text) { Temp.Write("Russian.lng", text); }
    // Tables stays closed between calls unless a test opens it, so normally each call reads the
    // file anew.
    std::string Text(const std::string& key) { return LNG_Text(Data, Tables, key); }

    Temp_Folder Temp;
    LNG_Data_record Data;
    LNG_Tables Tables;
};

TEST_F(LNG_Text_Test, TakesEntriesFromTheSecondLineOn) {
    // "MNG_Run Start" is lost because it stands on the first line. In later lines the key ends at
    // the first blank or tab; blanks around the text go, those inside it stay. The line in braces
    // is a comment, so MNG_Set keeps its built-in text, and the section head makes no entry, so
    // asking for it returns the key.
    Write_Language(
        "MNG_Run Start\r\n"
        "  mng_manager \t Manager  of   versions  \r\n"
        "\r\n"
        "{MNG_Set Comment}\r\n"
        "\tMNG_Return\tBack\r\n"
        "[Section]\r\n"
        "Extra_Key Extra text\r\n");
    EXPECT_EQ(Text("MNG_Run"), "Run");
    EXPECT_EQ(Text("MNG_Manager"), "Manager  of   versions");
    EXPECT_EQ(Text("Mng_Manager"), "Manager  of   versions");
    EXPECT_EQ(Text("MNG_Set"), "Set");
    EXPECT_EQ(Text("MNG_Return"), "Back");
    EXPECT_EQ(Text("extra_key"), "Extra text");
    EXPECT_EQ(Text("[Section]"), "[Section]");
}

TEST_F(LNG_Text_Test, FallsBackToTheBuiltInTextThenToTheKey) {
    // A key followed by nothing or only by blanks counts as absent, so a half-filled language file
    // cannot blank out a button.
    Write_Language(
        "Russian\r\n"
        "MNG_Set\r\n"
        "MNG_Run   \r\n"
        "MNG_Application Programm\r\n");
    EXPECT_EQ(Text("MNG_Set"), "Set");
    EXPECT_EQ(Text("MNG_Run"), "Run");
    EXPECT_EQ(Text("mng_return"), "Return to this point");
    EXPECT_EQ(Text("MNG_Application"), "Programm");
    EXPECT_EQ(Text("No_Such_Key"), "No_Such_Key");
}

TEST_F(LNG_Text_Test, TheFirstOfTwoEntriesCounts) {
    // Keys are compared without letter case, so these two lines are duplicates.
    Write_Language("Russian\r\nMNG_Run Go\r\nmng_run Start\r\n");
    EXPECT_EQ(Text("MNG_Run"), "Go");
}

TEST_F(LNG_Text_Test, AnyLineEndEndsALine) {
    // A line feed, a lone carriage return and the pair each end a line, and the last line needs no
    // end. Were the lone one not counted, the text of MNG_Run would run on into MNG_Set.
    Write_Language("Russian\nMNG_Run Go\rMNG_Set Put\r\nMNG_Recovery Points");
    EXPECT_EQ(Text("MNG_Run"), "Go");
    EXPECT_EQ(Text("MNG_Set"), "Put");
    EXPECT_EQ(Text("MNG_Recovery"), "Points");
}

TEST_F(LNG_Text_Test, AFileOfFewerThanTwoLinesHasNoEntries) {
    for (const char* text : {"", "MNG_Run Go", "MNG_Run Go\r\n"}) {
        Write_Language(text);
        Open_LNG_Tables(Data, Tables);
        // Open with no entries is a regular state: lookups go on to the built-in texts.
        ASSERT_TRUE(Tables.Catalogue.Is_Open());
        EXPECT_TRUE(Tables.Catalogue.Entries().Keys.empty()) << "'" << text << "'";
        EXPECT_EQ(Text("MNG_Run"), "Run");
        // Without closing, the next pass would still look at the entries of this one.
        Close_LNG_Tables(Tables);
    }
}

TEST_F(LNG_Text_Test, AMissingFileGivesExistingEmptyTables) {
    Open_LNG_Tables(Data, Tables);
    ASSERT_TRUE(Tables.Catalogue.Is_Open());
    EXPECT_TRUE(Tables.Catalogue.Entries().Keys.empty());
    EXPECT_EQ(Text("MNG_Curr_Version"), "Curren version");
}

TEST_F(LNG_Text_Test, TheExactNameEnglishNeverReadsTheFile) {
    Write_Language("Russian\r\nMNG_Run Go\r\n");
    // File still points to a readable file with an entry for MNG_Run; the name alone decides
    // whether it is consulted.
    Data.Name = "English";
    EXPECT_EQ(Text("MNG_Run"), "Run");
    Data.Name = "english";
    EXPECT_EQ(Text("MNG_Run"), "Go");
}

TEST_F(LNG_Text_Test, OpensAndClosesTheTablesOnlyWhenTheyAreNotOpen) {
    Write_Language("Russian\r\nMNG_Run Go\r\n");
    // LNG_Text found the tables closed, so it opens them for this one lookup and closes them
    // again. A caller with many lookups opens them first to read the file once.
    EXPECT_EQ(Text("MNG_Run"), "Go");
    EXPECT_FALSE(Tables.Catalogue.Is_Open());

    // Once open, the tables are looked up as they are: a changed file is not read again.
    Open_LNG_Tables(Data, Tables);
    Write_Language("Russian\r\nMNG_Run Again\r\n");
    EXPECT_EQ(Text("MNG_Run"), "Go");
    EXPECT_TRUE(Tables.Catalogue.Is_Open());
    // Opening tables that are already open has to change nothing; a second read would bring in
    // "Again".
    Open_LNG_Tables(Data, Tables);
    EXPECT_EQ(Text("MNG_Run"), "Go");

    // Closing discards the entries, so the next lookup sees the changed file.
    Close_LNG_Tables(Tables);
    EXPECT_FALSE(Tables.Catalogue.Is_Open());
    EXPECT_EQ(Text("MNG_Run"), "Again");
}

// ----- Apply_MNG_Language -----

// Slot 1 opened as the application "Tool" in a temporary suite folder.
struct Apply_MNG_Language_Test : ::testing::Test {
    Apply_MNG_Language_Test() {
        std::filesystem::create_directories(Temp / "Tool/Language");
        State.App_Data[1].Installed = true;
        // Dir ends in a slash of its own, which is why the path of the language file expected
        // further down has two in a row.
        State.App_Data[1].Dir = Temp / "Tool/";
        State.App_Data[1].Name = "Tool";
        // Slot 2 has settings of its own, which the manager never reads.
        std::filesystem::create_directories(Temp / "Other");
        Temp.Write("Other/Other.ini", "Language Deutsch {}\r\n");
        State.App_Data[2].Installed = true;
        State.App_Data[2].Dir = Temp / "Other/";
        State.App_Data[2].Name = "Other";
    }
    void Write_Settings(const std::string& text) { Temp.Write("Tool/Tool.ini", text); }
    void Write_Language(const std::string& name, const std::string& text) {
        Temp.Write("Tool/Language/" + name + ".lng", text);
    }
    MNG_Window_Texts Apply(std::uint32_t system_language) {
        // Apply_MNG_Language takes the system language from the state, so it has to be set before
        // the call. State lives on between calls, and a later call must replace what an earlier
        // one left there.
        State.System_Language_Id = system_language;
        return Apply_MNG_Language(State);
    }

    Temp_Folder Temp;
    manager::Manager_State State;
};

// The first line is filler, as entries count only from the second line on. Latin letters keep the
// texts plain ASCII, so the comparisons do not depend on an encoding.
const std::string All_Russian_Texts =
    "Russian language file\r\n"
    "MNG_Manager Menedzher\r\n"
    "MNG_General Obshchee\r\n"
    "MNG_Application Prilozhenie\r\n"
    "MNG_Curr_Version Tekushchaya versiya\r\n"
    "MNG_Curr_Date Data\r\n"
    "MNG_Set_Version Ustanovit versiyu\r\n"
    "MNG_Set Ustanovit\r\n"
    "MNG_Run Zapusk\r\n"
    "MNG_Recovery Tochki vosstanovleniya\r\n"
    "MNG_Return Vernutsya\r\n";

TEST_F(Apply_MNG_Language_Test, WithoutFilesTheWindowShowsTheBuiltInTexts) {
    const MNG_Window_Texts texts = Apply(English_US);
    EXPECT_EQ(texts.Caption, "Manager");
    // The title is both returned for the window and kept in the state.
    EXPECT_EQ(State.MNG_Title, "Manager");
    EXPECT_EQ(texts.GroupBox_Application, "Application");
    EXPECT_EQ(texts.Label_App_Curr_Ver, "Curren version");
    EXPECT_EQ(texts.Label_App_Curr_Date, "Date");
    EXPECT_EQ(texts.Label_App_Set_Ver, "Set version");
    EXPECT_EQ(texts.Label_App_Set_Date, "Date");
    EXPECT_EQ(texts.Button_App_Set, "Set");
    EXPECT_EQ(texts.Button_App_Run, "Run");
    EXPECT_EQ(texts.GroupBox_Recovery, "Recovery points");
    EXPECT_EQ(texts.Button_Rec_Return, "Return to this point");
    EXPECT_EQ(texts.Font_Name, "MS Sans Serif");
    EXPECT_EQ(texts.Font_Charset, 1);
    EXPECT_EQ(Styles(texts.Font_Style), "bold");
}

TEST_F(Apply_MNG_Language_Test, TheLanguageOfSlotOnePutsItsTextsAndFontOnTheWindow) {
    Write_Settings(
        "Language     Russian {}\r\n"
        "Russian_N    Arial Cyr {}\r\n"
        "Russian_C    460 {}\r\n"
        "Font_Size    14 {}\r\n"
        "Font_Color   clNavy {}\r\n");
    Write_Language("Russian", All_Russian_Texts);
    // This system language has no row and would give English, so Russian can only come from the
    // settings.
    const MNG_Window_Texts texts = Apply(English_UK);

    EXPECT_EQ(State.LNG_Data.File, Temp / "Tool//Language/Russian.lng");
    EXPECT_EQ(texts.Caption, "Menedzher");
    EXPECT_EQ(State.MNG_Title, "Menedzher");
    EXPECT_EQ(texts.GroupBox_Application, "Prilozhenie");
    EXPECT_EQ(texts.Label_App_Curr_Ver, "Tekushchaya versiya");
    EXPECT_EQ(texts.Label_App_Curr_Date, "Data");
    EXPECT_EQ(texts.Label_App_Set_Ver, "Ustanovit versiyu");
    // Both date labels share the key MNG_Curr_Date; there is no second one in the texts above.
    EXPECT_EQ(texts.Label_App_Set_Date, "Data");
    EXPECT_EQ(texts.Button_App_Set, "Ustanovit");
    EXPECT_EQ(texts.Button_App_Run, "Zapusk");
    EXPECT_EQ(texts.GroupBox_Recovery, "Tochki vosstanovleniya");
    EXPECT_EQ(texts.Button_Rec_Return, "Vernutsya");

    // Face, the low 8 bits of the character set and the style go on the window; size and
    // colour are read but the window keeps its own (MNG_Window_Texts carries neither).
    EXPECT_EQ(texts.Font_Name, "Arial Cyr");
    // 460 is 256 + 204, so its low byte is 204.
    EXPECT_EQ(texts.Font_Charset, 204);
    EXPECT_EQ(Styles(texts.Font_Style), "bold");
    EXPECT_EQ(State.LNG_Data.Font_Size, 14);
    EXPECT_EQ(State.LNG_Data.Font_Color, Navy);
}

// The shipped Russian texts word every message of the operations, the problems of a point's
// list among them: a Russian window shows no English sentence.
TEST_F(Apply_MNG_Language_Test, ShippedRussianTextsWordEveryMessage) {
    Write_Settings("Language Russian {}\r\n");
    // The folder and the file name are joined as adjacent string literals, so the build has to
    // define DATA_FOLDER with its quotes.
    std::filesystem::copy_file(DATA_FOLDER "/Manager_Russian.lng",
                               Temp / "Tool/Language/Russian.lng");
    Apply(English_UK);
    for (const auto& [key, english] : MNG_Message_Texts) {
        const auto found = State.Texts.find(key);
        // The test has to end here on a missing key, because the iterator is dereferenced below.
        ASSERT_NE(found, State.Texts.end()) << key;
        // A pattern of places alone ("%1: %2") has no words to translate.
        const bool has_words = std::any_of(english.begin(), english.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
        if (has_words) {
            // A text equal to the English one means that the language file has no entry for the
            // key and the built-in text stood in.
            EXPECT_NE(found->second, english) << key;
        }
    }
    std::filesystem::create_directories(Temp / "Point");
    // Each of the two entries is refused for a reason of its own: the first has an absolute folder
    // but a name that leaves it, the second a plain name but a relative folder.
    Temp.Write("Point/Recovery.ini",
               "[Recovery]\r\nCountner=2\r\n[File_1]\r\nDir=" + Temp.Path() +
                   "\r\nName=../x.ini\r\n[File_2]\r\nDir=relative\r\nName=y.ini\r\n");
    const Point_Files listing =
        List_Point_Files(Temp.Path() + platform::Path_Separator, "Point", "1");
    // The count has to hold before the first problem is read.
    ASSERT_EQ(listing.Problems.size(), 2u);
    // The word is spelled as UTF-8 bytes, so the match does not depend on the encoding of the
    // source.
    EXPECT_NE(Worded(listing.Problems[0], State.Texts)
                  .find("\xD0\xBF\xD1\x80\xD0\xBE\xD1\x81\xD1\x82\xD0\xBE\xD0\xB5"),
              std::string::npos)  // "простое"
        << Worded(listing.Problems[0], State.Texts);
    for (const text::Problem& problem : listing.Problems) {
        const std::string worded = Worded(problem, State.Texts);
        EXPECT_EQ(worded.find("skipped"), std::string::npos) << worded;
    }
}

TEST_F(Apply_MNG_Language_Test, WithoutALanguageKeyTheSystemLanguageChoosesTheFile) {
    Write_Settings("Font_Style fsItalic {}\r\n");
    Write_Language("Russian", All_Russian_Texts);
    Write_Language("English", "English\r\nMNG_Run Go\r\n");

    const MNG_Window_Texts russian = Apply(Russian);
    EXPECT_EQ(State.LNG_Data.Name, "Russian");
    EXPECT_EQ(russian.Button_App_Run, "Zapusk");
    EXPECT_EQ(Styles(russian.Font_Style), "italic");

    // The second call reuses the state left by the Russian one. English.lng offers "Go", but the
    // exact name English skips the file, so the built-in "Run" appears and nothing Russian
    // remains.
    const MNG_Window_Texts english = Apply(English_UK);
    EXPECT_EQ(State.LNG_Data.Name, "English");
    EXPECT_EQ(english.Button_App_Run, "Run");
    EXPECT_EQ(english.Caption, "Manager");
}

TEST_F(Apply_MNG_Language_Test, ALowerCaseEnglishConsultsItsFile) {
    Write_Settings("Language english {}\r\n");
    // The file name repeats the lower-case spelling of the setting, so that it is also found on
    // case-sensitive file systems. MNG_Set has no text and falls back to the built-in one.
    Write_Language("english", "english\r\nMNG_Run Go\r\nMNG_Set\r\n");
    const MNG_Window_Texts texts = Apply(English_US);
    EXPECT_EQ(texts.Button_App_Run, "Go");
    EXPECT_EQ(texts.Button_App_Set, "Set");
}

TEST_F(Apply_MNG_Language_Test, TheFirstLineOfTheLanguageFileIsNeverShown) {
    Write_Settings("Language Russian {}\r\n");
    Write_Language("Russian", "MNG_Run Start\r\n");
    EXPECT_EQ(Apply(English_US).Button_App_Run, "Run");
    // The same entry counts once another line stands before it.
    Write_Language("Russian", "Russian\r\nMNG_Run Start\r\n");
    EXPECT_EQ(Apply(English_US).Button_App_Run, "Start");
}

// A settings or language file that exists but cannot be read does not keep the window from
// opening: the built-in texts and the standard font stand in, and the reason is given.
TEST_F(Apply_MNG_Language_Test, UnreadableFilesGiveTheBuiltInTextsAndTheStandardFont) {
    const std::string settings = Temp / "Tool/Tool.ini";
    const std::string language = Temp / "Tool/Language/Russian.lng";
    for (const bool settings_unreadable : {true, false}) {
        SCOPED_TRACE(settings_unreadable ? "settings" : "language file");
        std::filesystem::remove(settings);
        std::filesystem::remove(language);
        // Declared inside the loop, so the object of the first pass is gone before the second pass
        // removes and rewrites the files.
        std::optional<test_support::Unreadable_File> unreadable;
        if (settings_unreadable) {
            unreadable.emplace(settings);
        } else {
            // These settings are readable and ask for Arial Cyr and 204. The standard font
            // expected below shows that a failing language file also discards a font that was
            // already read.
            Write_Settings("Language Russian {}\r\nRussian_N Arial Cyr {}\r\nRussian_C 204 {}\r\n");
            unreadable.emplace(language);
        }
        // Declared outside the macro, so that the result can be checked after it.
        MNG_Window_Texts texts;
        EXPECT_NO_THROW(texts = Apply(Russian));
        // The problem has to name the file that could not be read, not just report a failure.
        EXPECT_NE(texts.Problem.find(settings_unreadable ? "Tool.ini" : "Russian.lng"),
                  std::string::npos)
            << texts.Problem;
        EXPECT_EQ(texts.Caption, "Manager");
        EXPECT_EQ(texts.Button_App_Run, "Run");
        EXPECT_EQ(texts.Font_Name, "MS Sans Serif");
        EXPECT_EQ(texts.Font_Charset, 1);
        EXPECT_EQ(Styles(texts.Font_Style), "bold");
    }
}

}  // namespace
