/*
 * Pins down how a Keyed_Store turns lines of key, value and braced comment into three parallel
 * lists and back. The fixture's tests write settings.ini into a temporary folder, load it, look up
 * or change entries and compare the lists or the saved bytes. Lookups leave their result in the
 * store's Last_ fields, so some checks plant a value there first to see what a miss leaves
 * untouched.
 */
#include "common/Keyed_Store.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/File_Error.h"
#include "tests/support/Temp_Folder.h"
#include "text/Text.h"

namespace {

using common::Fit_Key;
using common::Keyed_Store;
using test_support::Native;
using test_support::Read_Bytes;
using test_support::Temp_Folder;

struct Keyed_Store_Test : ::testing::Test {
    // Loads the given file contents into Store.
    void Load(const std::string& contents) {
        // A failed ASSERT returns from this helper alone; the calling test carries on with
        // whatever Store holds.
        ASSERT_TRUE(Store.Load_Keyed_File(Temp.Write("settings.ini", contents)));
    }

    Temp_Folder Temp;
    // Needs Temp above it, as members are initialised in the order of their declaration. Load
    // writes this same file, so a test can reopen or overwrite it through Path.
    std::string Path = Temp / "settings.ini";
    Keyed_Store Store;
};

// One line of the store gathered from its three lists; the defaulted comparison lets EXPECT_EQ
// take whole vectors.
struct Entry {
    std::string Key;
    std::string Value;
    std::string Comment;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup; the bars tell a lone blank from an empty
// text in a failure message.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << "[" << entry.Key << "|" << entry.Value << "|" << entry.Comment << "]";
}

// The three lists must stay equally long, as the same index joins them. EXPECT is used because
// ASSERT cannot return from a function with a result.
std::vector<Entry> Entries_Of(const Keyed_Store& store) {
    EXPECT_EQ(store.Key_List.size(), store.Value_List.size());
    EXPECT_EQ(store.Key_List.size(), store.Comment_List.size());
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < store.Key_List.size(); ++i) {
        entries.push_back({store.Key_List[i], store.Value_List[i], store.Comment_List[i]});
    }
    return entries;
}

TEST_F(Keyed_Store_Test, TakesLinesApart) {
    // The first blank or equals sign ends the key, so "Key = value" keeps the sign in its value.
    // Without braces, a missing value or comment is stored as one blank, whereas "Name  {}" gives
    // empty texts for both. The character before the opening brace is dropped, as "value{c}" gives
    // "valu", and so is the last one of an unclosed comment: "{abc" gives "ab".
    const std::vector<std::pair<std::string, Entry>> cases = {
        {"KEY=Value {note}", {"KEY", "Value", "note"}},
        {"key value", {"KEY", "value", " "}},
        {"Key = value", {"KEY", "= value", " "}},
        {"Key=value{c}", {"KEY", "valu", "c"}},
        {"Key=v {abc", {"KEY", "v", "ab"}},
        {"Key=x", {"KEY", "x", " "}},
        {"Key", {"KEY", " ", " "}},
        {"Name  {}", {"NAME", "", ""}},
        {"Key=", {"KEY", " ", " "}},
        {" \t\x01Indented  C:\\My Data  {  two words  } ",
         {"INDENTED", "C:\\My Data", "two words"}},
        // A tab does not end a key.
        {"Key\tvalue", {"KEY\tVALUE", " ", " "}},
        {"=v", {"", "v", " "}},
        {"\xE4key v", {"\xE4KEY", "v", " "}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        Load(line + "\r\n");
        EXPECT_EQ(Entries_Of(Store), std::vector<Entry>{expected});
    }
}

TEST_F(Keyed_Store_Test, SkipsCommentSectionAndEmptyLines) {
    Load("{ comment }\r\n[Section]\r\n\r\n   \t\r\n  {indented comment\n  [indented]\n");
    // A file with no entries still counts as loaded, so Present does not mean there are keys.
    EXPECT_TRUE(Store.Present());
    EXPECT_TRUE(Entries_Of(Store).empty());
}

TEST_F(Keyed_Store_Test, AcceptsEveryLineEnd) {
    Load("A=1\rB=2\nC=3\r\n\r\nD=4");
    const std::vector<Entry> expected = {
        {"A", "1", " "}, {"B", "2", " "}, {"C", "3", " "}, {"D", "4", " "}};
    EXPECT_EQ(Entries_Of(Store), expected);
}

TEST_F(Keyed_Store_Test, MissingFileLeavesLoadedStoreAlone) {
    Load("Key=1\r\n");
    EXPECT_FALSE(Store.Load_Keyed_File(Temp / "missing.ini"));
    EXPECT_FALSE(Store.Load_Keyed_File(Temp.Path()));
    EXPECT_TRUE(Store.Present());
    EXPECT_EQ(Entries_Of(Store), (std::vector<Entry>{{"KEY", "1", " "}}));
}

TEST_F(Keyed_Store_Test, NewLoadReplacesWholeStore) {
    Load("Old=1\r\n");
    Load("New=2\r\n");
    EXPECT_EQ(Entries_Of(Store), (std::vector<Entry>{{"NEW", "2", " "}}));
}

TEST_F(Keyed_Store_Test, OpenStartsEmptyWhenFileIsMissing) {
    Load("Old=1\r\n");
    // Unlike Load_Keyed_File, a failed open drops the old entries and leaves a present, empty
    // store ready for Set_Key.
    EXPECT_FALSE(Store.Open_Keyed_File(Temp / "missing.ini"));
    EXPECT_TRUE(Store.Present());
    EXPECT_TRUE(Entries_Of(Store).empty());

    EXPECT_TRUE(Store.Open_Keyed_File(Path));
    EXPECT_EQ(Entries_Of(Store), (std::vector<Entry>{{"OLD", "1", " "}}));
}

TEST_F(Keyed_Store_Test, FindKeyTakesFirstMatchInAnyCase) {
    Load("Alpha 1 {first}\r\nalpha 2 {second}\r\nBeta 3\r\n");

    EXPECT_TRUE(Store.Find_Key("aLPHA"));
    // Indexes count from 0 in file order, so of the two alphas the one with value 1 wins.
    EXPECT_EQ(Store.Last_Index, 0);
    EXPECT_EQ(Store.Last_Value, "1");
    EXPECT_EQ(Store.Last_Comment, "first");

    EXPECT_TRUE(Store.Find_Key("beta"));
    EXPECT_EQ(Store.Last_Index, 2);
    EXPECT_EQ(Store.Last_Value, "3");
    EXPECT_EQ(Store.Last_Comment, " ");

    // A miss resets only the index.
    EXPECT_FALSE(Store.Find_Key("Gamma"));
    EXPECT_EQ(Store.Last_Index, -1);
    EXPECT_EQ(Store.Last_Value, "3");
    EXPECT_EQ(Store.Last_Comment, " ");
}

TEST_F(Keyed_Store_Test, ReadKeyIntegerTakesWholeValueOnly) {
    Load("Good  -$1F {hex}\r\nBad  12abc\r\nEmpty\r\n");
    Store.Last_Integer = 7;
    // GOOD comes last because its success overwrites the planted 7, which the failed reads must
    // leave alone. The dollar sign marks hexadecimal: -$1F is -(16 + 15) = -31. The digits at the
    // start of 12abc are not taken.
    const std::vector<std::pair<const char*, std::optional<std::int32_t>>> cases = {
        {"bad", std::nullopt},
        {"Empty", std::nullopt},
        {"Missing", std::nullopt},
        {"GOOD", -31},
    };
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Store.Read_Key_Integer(key), expected.has_value());
        EXPECT_EQ(Store.Last_Integer, expected.value_or(7));
    }
}

TEST_F(Keyed_Store_Test, ReadKeyBooleanAcceptsTrueAndFalseInAnyCase) {
    Load("A True\r\nB FALSE\r\nC tRuE\r\nD yes\r\nE 1\r\nF\r\n");
    struct Case {
        const char* Key;
        std::optional<bool> Expected;
        const char* Last_Value;
    };
    // Last_Value is left upper-cased even when the text is no boolean, as yes becomes YES.
    const std::vector<Case> cases = {
        {"a", true, "TRUE"},        {"b", false, "FALSE"},    {"c", true, "TRUE"},
        {"d", std::nullopt, "YES"}, {"e", std::nullopt, "1"}, {"f", std::nullopt, " "},
    };
    // Both starting values are needed: with false alone, a failed read that reset Last_Boolean to
    // false would go unnoticed.
    for (const bool before : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Key << " after " << before);
            Store.Last_Boolean = before;
            EXPECT_EQ(Store.Read_Key_Boolean(c.Key), c.Expected.has_value());
            EXPECT_EQ(Store.Last_Boolean, c.Expected.value_or(before));
            EXPECT_EQ(Store.Last_Value, c.Last_Value);
        }
    }
    Store.Last_Value = "kept";
    EXPECT_FALSE(Store.Read_Key_Boolean("Missing"));
    EXPECT_EQ(Store.Last_Value, "kept");
}

TEST_F(Keyed_Store_Test, SetKeyReplacesFirstInPlaceOrAppends) {
    Load("one 1 {a}\r\nTwo 2 {b}\r\ntwo 22 {bb}\r\nthree 3\r\n");
    Store.Set_Key("two", "20", "new");
    Store.Set_Key("Four", "4", "");
    // The replaced entry keeps its place but takes the caller's spelling, two, while loaded keys
    // are upper-cased; the later TWO is left alone.
    const std::vector<Entry> expected = {
        {"ONE", "1", "a"},   {"two", "20", "new"}, {"TWO", "22", "bb"},
        {"THREE", "3", " "}, {"Four", "4", ""},
    };
    EXPECT_EQ(Entries_Of(Store), expected);
}

TEST_F(Keyed_Store_Test, SaveWritesKeyColumnValueAndCommentThenReleases) {
    Load("line_number true\r\nFile_OSC_Path C:\\Data {}\r\nStray\r\n");
    ASSERT_TRUE(Store.Read_Key_Boolean("Line_Number"));
    EXPECT_TRUE(Store.Last_Boolean);
    Store.Set_Key("Line_Number", "False", "");
    Store.Set_Key("Launch_Excel", "True", "");
    Store.Save_Keyed_File(Path);

    // The padded key fills 29 characters, so Line_Number gets 18 blanks before its value. Stray
    // had neither value nor comment; the single blanks standing for them are written out as they
    // are.
    EXPECT_EQ(Read_Bytes(Path),
              "Line_Number                  False {}\r\n"
              "FILE_OSC_PATH                C:\\Data {}\r\n"
              "STRAY                          { }\r\n"
              "Launch_Excel                 True {}\r\n");
    // A successful save empties the store; code that goes on using it must load or open it again.
    EXPECT_FALSE(Store.Present());
    EXPECT_TRUE(Entries_Of(Store).empty());
}

TEST_F(Keyed_Store_Test, SaveOfEmptyStoreWritesEmptyFile) {
    Temp.Write("settings.ini", "Old=1\r\n");
    EXPECT_FALSE(Store.Open_Keyed_File(Temp / "missing.ini"));
    Store.Save_Keyed_File(Path);
    EXPECT_EQ(Read_Bytes(Path), "");
}

TEST_F(Keyed_Store_Test, SavedEntriesReadBackTheSame) {
    // Lengths around the column: 28 characters plus a blank just reach it, while 29 and 40 push
    // the value further right.
    const std::string key_28(28, 'k');
    const std::string key_29(29, 'l');
    const std::string key_40(40, 'm');
    const std::vector<Entry> entries = {
        {"Language", "English", ""},
        {key_28, "28", "at the column"},
        {key_29, "C:\\My Data", "one blank after the key"},
        {key_40, "40", ""},
    };
    ASSERT_FALSE(Store.Open_Keyed_File(Path));
    for (const auto& entry : entries) {
        Store.Set_Key(entry.Key, entry.Value, entry.Comment);
    }
    Store.Save_Keyed_File(Path);
    EXPECT_NE(Read_Bytes(Path).find(key_29 + " C:\\My Data {"), std::string::npos);

    Load(Read_Bytes(Path));
    std::vector<Entry> expected;
    for (const auto& entry : entries) {
        expected.push_back({text::Upper_Ascii(entry.Key), entry.Value, entry.Comment});
    }
    EXPECT_EQ(Entries_Of(Store), expected);
}

TEST_F(Keyed_Store_Test, FailedSaveKeepsStoreAndFile) {
    Load("Key=1\r\n");
    // Set after Load, which has to write the file itself.
    test_support::Set_Read_Only(Path, true);
    Store.Set_Key("Key", "2", "");
    try {
        Store.Save_Keyed_File(Path);
        ADD_FAILURE() << "no error";
    } catch (const platform::File_Error& error) {
        EXPECT_NE(std::string(error.what()).find(Path), std::string::npos) << error.what();
    }
    EXPECT_EQ(Read_Bytes(Path), "Key=1\r\n");
    // A failed save does not release the store, so the edited value 2 is still there for another
    // try.
    EXPECT_TRUE(Store.Present());
    EXPECT_EQ(Entries_Of(Store), (std::vector<Entry>{{"Key", "2", ""}}));
}

// The settings name recordings and folders in any script: a path the system's code page cannot
// hold turns the file into UTF-16 on Windows (other texts keep reading in the code page);
// elsewhere paths are bytes of UTF-8 as they are. Every value reads back the same.
TEST_F(Keyed_Store_Test, PathsInAnyScriptReadBackTheSame) {
    const std::string plain = Native("C:/Data");
    const std::string other = Native("C:/Записи Ивана Σ");
    Store.Open_Keyed_File(Path);
    Store.Set_Path_Key("File_OSC_Path", plain, "");
    Store.Set_Key("Language", "Russian", "");
    Store.Save_Keyed_File(Path);
    EXPECT_EQ(Read_Bytes(Path), Fit_Key("File_OSC_Path") + plain + " {}\r\n" + Fit_Key("Language") +
                                    "Russian {}\r\n");

    Store.Open_Keyed_File(Path);
    Store.Set_Path_Key("Recent_1", other, "");
    Store.Save_Keyed_File(Path);
#ifdef _WIN32
    // The bytes are the UTF-16 little-endian mark FF FE, then F, the first letter of
    // FILE_OSC_PATH, with its zero high byte. The length 4 is given because the literal holds a
    // null, and the literal is split so that F is not read as another hex digit of FE.
    EXPECT_TRUE(
        Read_Bytes(Path).starts_with(std::string("\xFF\xFE"
                                                 "F\0",
                                                 4)));
#else
    // (A loaded file's keys are held upper-cased.)
    EXPECT_EQ(Read_Bytes(Path), Fit_Key("FILE_OSC_PATH") + plain + " {}\r\n" + Fit_Key("LANGUAGE") +
                                    "Russian {}\r\n" + Fit_Key("Recent_1") + other + " {}\r\n");
#endif
    ASSERT_TRUE(Store.Load_Keyed_File(Path));
    ASSERT_TRUE(Store.Find_Path_Key("recent_1"));
    EXPECT_EQ(Store.Last_Value, other);
    ASSERT_TRUE(Store.Find_Path_Key("File_OSC_Path"));
    EXPECT_EQ(Store.Last_Value, plain);
    ASSERT_TRUE(Store.Find_Key("Language"));
    EXPECT_EQ(Store.Last_Value, "Russian");
}

TEST(Read_Integer_From_File_Test, FallsBackToDefault) {
    const Temp_Folder temp;
    const std::string path =
        temp.Write("English.lng", "Other 5\r\nLanguage_ID $0409 {hex}\r\nBad 1x\r\n");
    struct Case {
        std::string Path;
        const char* Key;
        std::int32_t Expected;
    };
    // The hexadecimal $0409 is 4 * 256 + 9 = 1033. A half-numeric value, a missing key and a
    // missing file each give the default, -1.
    const std::vector<Case> cases = {
        {path, "language_id", 0x0409},
        {path, "Bad", -1},
        {path, "Missing", -1},
        {temp / "missing.lng", "Language_ID", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(common::Read_Integer_From_File(c.Path, c.Key, -1), c.Expected);
    }
}

TEST(Fit_Key_Test, PadsToColumnOrKeepsOneBlank) {
    // Language has 8 characters and gets 21 blanks, 29 in all. From 29 characters on, one blank
    // still separates key and value, so a 40-character key gives 41.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", std::string(29, ' ')},
        {"Language", "Language" + std::string(21, ' ')},
        {std::string(28, 'k'), std::string(28, 'k') + " "},
        {std::string(29, 'k'), std::string(29, 'k') + " "},
        {std::string(40, 'k'), std::string(40, 'k') + " "},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(common::Fit_Key(key), expected) << key;
    }
}

}  // namespace
