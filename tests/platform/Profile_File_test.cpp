/*
 * Checks platform::Profile_File by feeding it INI texts and comparing what it reads, and the bytes
 * it saves, with literal results. Profiles come either from a file in a Temp_Folder or from a text
 * handed to the constructor, which needs no file. Write tests go through load, write, read back
 * and Save, then load the result into a second profile, so that what is held in memory and what is
 * on disk are both checked. Read tests share Mixed_File, so a change to that text has to be
 * carried into the expectations of several tests.
 */
#include "platform/Profile_File.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/File_Error.h"
#include "platform/Locale.h"
#include "tests/support/Environment_Change.h"
#include "tests/support/Temp_Folder.h"

namespace {

using namespace std::string_literals;

using test_support::Native;
using test_support::Read_Bytes;
using test_support::Temp_Folder;

// Line ends of all three kinds, blanks around names and values, repeated keys and sections.
constexpr const char* Mixed_File =
    "; written by hand\r\n"
    "[General]\r\n"
    "Name = Tarvex \r\n"
    "name=second\r\n"
    "Empty=\r\n"
    "Orphan line\r\n"
    "  Spaced Key  =  v a l  \n"
    "Path=C:\\Data=x\r"
    "[ Other ]\r"
    "Key=other\r\n"
    "[general]\r\n"
    "Late=x\r\n"
    "[Comments_Only]\r\n"
    "; Hidden=1\r\n"
    "\r\n"
    "[Header_Only]\r\n"
    "[Keys]\n"
    "Ver=1.05";

TEST(Profile_File_Read_Test, FollowsProfileRules) {
    const Temp_Folder temp;
    const platform::Profile_File profile(temp.Write("mixed.ini", Mixed_File));

    struct Case {
        const char* Section;
        const char* Key;
        // No value means the key is not found, which differs from an empty one: "Empty=" gives "",
        // and Read_String must then return "" and not its default.
        std::optional<std::string> Expected;
    };
    // Names match in any case and the first of repeated keys wins, so "name=second" is never seen.
    // Blanks around names and values go, the ones inside stay. A line splits at its first equals
    // sign: "Path=C:\Data=x" gives "C:\Data=x". That line ends in a lone carriage return, which
    // must count as a line end for [ Other ] to be found at all, and the last line, Ver=1.05, has
    // no line end.
    const std::vector<Case> cases = {
        {"General", "Name", "Tarvex"},
        {"GENERAL", "nAmE", "Tarvex"},
        {"General", "Empty", ""},
        {"General", "Spaced Key", "v a l"},
        {"General", "Path", "C:\\Data=x"},
        {"General", "Orphan line", std::nullopt},
        {"General", "Key", std::nullopt},
        {"Other", "KEY", "other"},
        // Only the first section of a name is looked at.
        {"General", "Late", std::nullopt},
        {"Comments_Only", "Hidden", std::nullopt},
        {"keys", "ver", "1.05"},
        {"Missing", "Name", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(profile.Read(c.Section, c.Key), c.Expected);
        EXPECT_EQ(profile.Read_String(c.Section, c.Key, "default"), c.Expected.value_or("default"));
    }
}

// A header alone does not make a section exist, nor does a comment line that looks like a key,
// such as "; Hidden=1".
TEST(Profile_File_Read_Test, SectionExistsOnlyWhenItHoldsAKey) {
    const Temp_Folder temp;
    const platform::Profile_File profile(temp.Write("mixed.ini", Mixed_File));
    const std::vector<std::pair<const char*, bool>> cases = {
        {"general", true},        {"OTHER", true},        {"Keys", true},
        {"Comments_Only", false}, {"Header_Only", false}, {"Missing", false},
    };
    for (const auto& [section, exists] : cases) {
        EXPECT_EQ(profile.Section_Exists(section), exists) << section;
    }
}

TEST(Profile_File_Read_Test, MissingFileIsEmptyAndNotCreated) {
    const Temp_Folder temp;
    const platform::Profile_File profile(temp / "Application.ini");
    EXPECT_EQ(profile.Read_String("Application", "Name", "none"), "none");
    EXPECT_FALSE(profile.Section_Exists("Application"));
    // Asked last, so that it covers the constructor and both reads: none of them may create the
    // file.
    EXPECT_FALSE(std::filesystem::exists(temp / "Application.ini"));
}

// One round of the write test: all Writes go into one profile in this order, followed by a single
// Save. After is the whole file, with CR LF line ends even where Before has bare LF.
struct Write_Case {
    const char* Name;
    std::optional<std::string> Before;             // nothing: no file
    std::vector<std::vector<const char*>> Writes;  // section, key, value
    std::string After;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Write_Case& c, std::ostream* out) {
    *out << c.Name;
}

// Used by the TEST_P below only. The plain TESTs of the same suite name do not derive from it, and
// the instantiated cases run under the prefix Cases/, so the two do not clash.
struct Profile_File_Write_Test : ::testing::TestWithParam<Write_Case> {};

TEST_P(Profile_File_Write_Test, GivesExactBytes) {
    const Write_Case& c = GetParam();
    const Temp_Folder temp;
    const std::string path = temp / "Application.ini";
    if (c.Before) {
        temp.Write("Application.ini", *c.Before);
    }
    platform::Profile_File profile(path);
    for (const auto& write : c.Writes) {
        profile.Write_String(write[0], write[1], write[2]);
        // Read before Save, so a write must show in the same profile at once. "unset" tells a lost
        // key from one written with an empty value, as x is in one case.
        EXPECT_EQ(profile.Read_String(write[0], write[1], "unset"), write[2]);
    }
    profile.Save();
    EXPECT_EQ(Read_Bytes(path), c.After);

    // The saved file reads back the same.
    const platform::Profile_File again(path);
    // Every write of a case is expected to survive to the end, so a case cannot write the same key
    // twice with different values.
    for (const auto& write : c.Writes) {
        EXPECT_EQ(again.Read_String(write[0], write[1], "unset"), write[2]);
    }
}

// In the replacing case "  Name = Old  " becomes "Name=New": the file's spelling of the key stays
// although NAME was asked for, and the blanks go. A new key goes after the last non-empty line, so
// Ver=2 follows "; note" and the two empty lines stay behind it. With repeated sections, z is
// looked for in the first [A] only: z=9 is added there after x, and z=3 in the later [a] stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Profile_File_Write_Test,
    ::testing::Values(
        Write_Case{"CreatesFile",
                   std::nullopt,
                   {{"Application", "Name", "Tarvex"},
                    {"Application", "Ver", "1.05"},
                    {"Application", "Date", "2024.01.31"}},
                   "[Application]\r\nName=Tarvex\r\nVer=1.05\r\nDate=2024.01.31\r\n"},
        Write_Case{"ReplacesValueInPlaceKeepingOtherLines",
                   "; top\n[App]\n  Name = Old  \nVer=1\n\n[Other]\nName=other",
                   {{"app", "NAME", "New"}},
                   "; top\r\n[App]\r\nName=New\r\nVer=1\r\n\r\n[Other]\r\nName=other\r\n"},
        Write_Case{"AppendsKeyAfterLastNonEmptyLineOfSection",
                   "[App]\r\nName=X\r\n; note\r\n\r\n\r\n[Other]\r\nK=v\r\n",
                   {{"APP", "Ver", "2"}},
                   "[App]\r\nName=X\r\n; note\r\nVer=2\r\n\r\n\r\n[Other]\r\nK=v\r\n"},
        Write_Case{"AppendsKeyToSectionWithoutKeys",
                   "[Empty]\r\n[App]\r\nName=X\r\n",
                   {{"Empty", "K", "v"}},
                   "[Empty]\r\nK=v\r\n[App]\r\nName=X\r\n"},
        Write_Case{"AppendsKeyAtEndOfLastSection",
                   "[App]\nName=X",
                   {{"App", "Ver", "2"}},
                   "[App]\r\nName=X\r\nVer=2\r\n"},
        Write_Case{"AppendsNewSectionAtEnd",
                   "[App]\r\nName=X\r\n\r\n",
                   {{"New", "K", "v"}},
                   "[App]\r\nName=X\r\n\r\n[New]\r\nK=v\r\n"},
        Write_Case{"WritesIntoFirstOfRepeatedSections",
                   "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n",
                   {{"a", "z", "9"}, {"A", "x", ""}},
                   "[A]\r\nx=\r\nz=9\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n"},
        Write_Case{"ReplacesFirstOfRepeatedKeys",
                   "[A]\r\nk=1\r\nK=2\r\n",
                   {{"A", "K", "3"}},
                   "[A]\r\nk=3\r\nK=2\r\n"}),
    [](const ::testing::TestParamInfo<Write_Case>& param_info) {
        // GoogleTest makes this part of the test's name, so it must be unique and hold only
        // letters, digits and underscores.
        return std::string(param_info.param.Name);
    });

// A new key whose line reads back as another key, as no key at all or as a section is found
// as the saved file gives it: the profile never reads otherwise than its own bytes.
TEST(Profile_File_Write_Test, NewKeyReadsAsItsLineGivesIt) {
    struct Case {
        const char* Written;
        const char* Asked;
        std::optional<std::string> Expected;
    };
    // Writing "Ver=1" with value v gives the line "Ver=1=v", which splits at the first equals sign
    // into Ver and "1=v". Blanks and the control character before a stored name are dropped, but
    // the name asked for is not trimmed, so " Ver " finds nothing.
    const std::vector<Case> cases = {
        {"Ver", "Ver", "v"},
        {" Ver ", "Ver", "v"},
        {" Ver ", " Ver ", std::nullopt},
        {"\x01Ver", "Ver", "v"},
        {"Ver=1", "Ver", "1=v"},
        {"Ver=1", "Ver=1", std::nullopt},
        {";Ver", ";Ver", std::nullopt},
        {";Ver", "Ver", std::nullopt},
        {"[Ver", "[Ver", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("written \"") + c.Written + "\", asked \"" + c.Asked + "\"");
        // App is followed by an empty line and another section, so new lines go into the middle of
        // the text, and the last line has no line end.
        platform::Profile_File profile("Application.ini", "[App]\r\nName=X\r\n\r\n[Other]\r\nK=o");
        profile.Write_String("App", c.Written, "v");
        EXPECT_EQ(profile.Read("App", c.Asked), c.Expected);
        // Written again, and another key after it: all still read as the saved file does.
        profile.Write_String("App", c.Written, "w");
        profile.Write_String("App", "Date", "d");
        EXPECT_EQ(profile.Read("App", "Date"), "d");
        // Parsed afresh from the edited text, so any difference between it and the edited profile
        // shows that the two have drifted apart.
        const platform::Profile_File saved("Application.ini", profile.Contents());
        EXPECT_EQ(profile.Section_Count(), saved.Section_Count());
        // The asked key is compared with the saved profile and not with Expected, because the
        // second write has turned v into w.
        for (const char* key : {c.Asked, "Name", "Date"}) {
            EXPECT_EQ(profile.Read("App", key), saved.Read("App", key)) << key;
        }
        EXPECT_EQ(saved.Read("Other", "K"), "o");
    }
}

TEST(Profile_File_Save_Test, ReadOnlyFileIsRefusedAndKept) {
    const Temp_Folder temp;
    const std::string path = temp.Write("Install.ini", "[APP_1]\r\nName=Old\r\n");
    test_support::Set_Read_Only(path, true);
    platform::Profile_File profile(path);
    // Must not throw, since it stands outside the try: the refusal is expected from Save alone.
    profile.Write_String("APP_1", "Name", "New");
    try {
        profile.Save();
        ADD_FAILURE() << "no error";
    } catch (const platform::File_Error& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_EQ(Read_Bytes(path), "[APP_1]\r\nName=Old\r\n");
}

// Values in one pair of matching quotes lose them, as the Windows reader does.
TEST(Profile_File_Read_Test, MatchingQuotesAreTakenOff) {
    // Blanks are trimmed before the quotes are looked at, so ' "5" ' gives 5. Only the outermost
    // pair goes: 'a' and 'b' keeps its inner quotes. A single quote character is no pair and
    // stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"C:\\Program Files\\Tool\"", "C:\\Program Files\\Tool"},
        {"'5'", "5"},
        {" \"5\" ", "5"},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"5'", "\"5'"},
        {"'a' and 'b'", "a' and 'b"},
        {"x\"5\"", "x\"5\""},
    };
    for (const auto& [stored, read] : cases) {
        const platform::Profile_File profile("test.ini", "[LOG]\r\nQuantity_GEN=" + stored);
        EXPECT_EQ(profile.Read_String("LOG", "Quantity_GEN", "?"), read) << stored;
    }
}

// Sections without keys count here, although Section_Exists denies them.
TEST(Profile_File_Read_Test, CountsDifferentlyNamedSections) {
    const Temp_Folder temp;
    const platform::Profile_File profile(temp.Write("mixed.ini", Mixed_File));
    // General (twice), Other, Comments_Only, Header_Only, Keys.
    EXPECT_EQ(profile.Section_Count(), 5u);
}

// Paths are UTF-8 inside the programs. One the system's code page holds keeps a code-page file
// as it is; one it cannot hold turns the file into UTF-16 on Windows (as its profile functions
// keep one), and stays bytes of UTF-8 elsewhere; either way it reads back the same.
TEST(Profile_File_Write_Test, PathsInAnyScriptReadBackTheSame) {
    const Temp_Folder temp;
    const std::string path = temp / "Install.ini";
    const std::string plain = Native("C:/Tools");
    // Cyrillic next to a Greek sigma: Windows-1251 has no sigma and Windows-1252 has neither.
    const std::string other = Native("C:/Users/Иван Σ/Tools");
    {
        platform::Profile_File install(path);
        install.Write_Path("APP_1", "Dir", plain);
        install.Write_String("APP_1", "Ver", "1.05");
        install.Save();
    }
    // This path is plain ASCII, the same bytes in UTF-8 and in the code page, so one expectation
    // serves all systems.
    EXPECT_EQ(Read_Bytes(path), "[APP_1]\r\nDir=" + plain + "\r\nVer=1.05\r\n");
    {
        platform::Profile_File install(path);
        install.Write_Path("APP_2", "Dir", other);
        install.Save();
    }
    const platform::Profile_File install(path);
    EXPECT_EQ(install.Read_Path("APP_1", "Dir", ""), plain);
    EXPECT_EQ(install.Read_Path("APP_2", "Dir", ""), other);
    EXPECT_EQ(install.Read("APP_1", "Ver"), "1.05");
#ifdef _WIN32
    // The s suffix keeps the zero bytes in the literal; without it the text would end after the
    // mark and the bracket.
    EXPECT_TRUE(Read_Bytes(path).starts_with("\xFF\xFE[\0A\0P\0P\0_\0"s));
#else
    EXPECT_EQ(Read_Bytes(path),
              "[APP_1]\r\nDir=" + plain + "\r\nVer=1.05\r\n[APP_2]\r\nDir=" + other + "\r\n");
#endif
}

// A text editor's "Unicode" file: read in the system's code page, written back in UTF-16 LE,
// with what that code page cannot hold kept in the lines the write does not touch.
TEST(Profile_File_Write_Test, UTF16FileIsReadAndWrittenBackAsUTF16) {
#ifdef _WIN32
    if (platform::System_Code_Page() != 1251) {
        GTEST_SKIP() << "needs a Russian system (code page 1251)";
    }
#endif
    // The letters expected below are Windows-1251 bytes, so the Russian locale has to be in place
    // before the profile decodes the file.
    const test_support::Environment_Change locale("LC_ALL", "ru_RU.UTF-8");
    const Temp_Folder temp;
    // Right for ASCII only, as it just adds a zero high byte. Other letters are put in as ready
    // pairs, low byte first: U+20AC is AC 20.
    auto utf16 = [](std::string_view ascii_or_cyrillic) {
        std::string bytes;
        for (const char c : ascii_or_cyrillic) {
            bytes += c;
            bytes += '\0';
        }
        return bytes;
    };
    // [Application] Name=Tool, Note=<U+20AC EURO SIGN> and Dir=<CYRILLIC EF><CYRILLIC E0>.
    const std::string mark = "\xFF\xFE";
    const std::string contents = mark + utf16("[Application]\r\nName=Tool\r\nNote=") +
                                 std::string("\xAC\x20", 2) + utf16("\r\nDir=") +
                                 std::string("\x3F\x04\x30\x04", 4) + utf16("\r\n");
    const std::string path = temp.Write("Application.ini", contents);
    platform::Profile_File profile(path);
    EXPECT_EQ(profile.Read("application", "name"), "Tool");
    // The pairs 3F 04 and 30 04 (U+043F and U+0430) come back as one byte each.
    EXPECT_EQ(profile.Read("Application", "Dir"), "\xEF\xE0");  // Windows-1251
    profile.Write_String("Application", "Ver", "\xE2.1");       // a Cyrillic letter
    profile.Save();
    // The old contents must stand unchanged, the Note line included, with the new line after them.
    // The byte E2 is U+0432 in Windows-1251 and is saved as 32 04.
    EXPECT_EQ(Read_Bytes(path),
              contents + utf16("Ver=") + std::string("\x32\x04", 2) + utf16(".1\r\n"));
}

}  // namespace
