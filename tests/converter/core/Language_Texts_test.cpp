/*
 * Checks how the converter finds a caption: in the chosen language's .lng file first, then in the
 * built-in English table, and last by giving back the key itself. The fixture writes small .lng
 * files into a temporary folder, sets the language in State.Settings and looks texts up through
 * Open_Language, Get_Text and Close_Language, so a lookup sees the file as it is at that moment.
 * The charset and the list of languages come from the same folder, by calls made here without
 * opening the language first.
 */
#include "converter/core/language/Language_Texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/converter/core/Converter_Fixture.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Temp_Folder;

TEST(Default_Text, KnowsTheBuiltInTableExactly) {
    // The literal is split because a hex escape takes in all hex digits that follow it: written as
    // one piece, the C would be read as part of the number.
    EXPECT_EQ(Default_Text("Dim_Degree"),
              "\xB0"
              "C");
    EXPECT_EQ(Default_Text("PressDiff"), "Differetial pressure");
    EXPECT_EQ(Default_Text("MSG_FileIsOpen"),
              "File is already open. To make the conversion necessary to close the file");
    EXPECT_EQ(Default_Text("Button_CFG_Create"), "Create a file type");
    EXPECT_EQ(Default_Text("form_osc"), "");  // case matters
    EXPECT_EQ(Default_Text(""), "");
}

class Language_Files : public ::testing::Test {
  protected:
    // Opens and closes the tables around a single lookup, so a test may rewrite the file or change
    // the language between two calls without an earlier table answering.
    std::string Text(std::string_view key) {
        Open_Language(State);
        std::string text = Get_Text(State, key);
        Close_Language(State);
        return text;
    }

    // Declared before State, whose initializer uses the folder.
    Temp_Folder Folder;
    Converter_State State = Make_State(Folder);
};

TEST_F(Language_Files, LooksUpFileThenBuiltInThenKey) {
    // The lines end in CRLF, a lone LF or a lone CR on purpose; the lone CR ends the
    // Button_CFG_Add line with no text. Blanks before a key and around its text are dropped.
    Folder.Write("Test.lng",
                 "Form_OSC first line is never a text\r\n"
                 "{ a comment }\r\n"
                 "  form_osc   Konverter  \r\n"
                 "FORM_OSC second wins nothing\n"
                 "Button_CFG_Add\r"
                 "Label_CFG_Dim=Size\r\n"
                 "Exit\tQuit {now}\r\n"
                 "\r\n");
    State.Settings.Language = "Test";
    struct Case {
        const char* Key;
        const char* Expected;
    };
    const Case cases[] = {
        {"Form_OSC", "Konverter"},  // small letters in the file, first line wins
        {"FORM_OSC", "Konverter"},
        {"Button_CFG_Add", "Button_CFG_Add"},  // listed with an empty text: the key itself
        {"Label_CFG_Dim", "Dimension"},        // "=" joins nothing: built-in text
        {"Exit", "Quit {now}"},                // "{" inside a text belongs to it
        {"Tools", "Tools"},                    // not in the file: built-in
        {"TOOLS", "TOOLS"},                    // a built-in text only by its own case
        {"No_Such_Key", "No_Such_Key"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.Key), c.Expected) << c.Key;
    }
}

// A parameter named in other letters than a built-in key is captioned by its own name, in
// English as in a language without that entry: "rpm" is no "RPM".
TEST_F(Language_Files, BuiltInCaptionsOnlyByTheKeysOwnCase) {
    for (const char* language : {"English", "Test"}) {
        Folder.Write("Test.lng", "x\r\nGas Gaz\r\n");
        State.Settings.Language = language;
        EXPECT_EQ(Text("RPM"), "R.P.M.") << language;
        EXPECT_EQ(Text("rpm"), "rpm") << language;
        EXPECT_EQ(Text("Dim_rpm"), "Dim_rpm") << language;
        // A key in the file matches in any letter case, so "Gas Gaz" answers "gas" for Test.
        // English skips the file and the built-in table wants the exact case, so the key itself
        // comes back.
        EXPECT_EQ(Text("gas"), std::string(language) == "Test" ? "Gaz" : "gas") << language;
    }
}

TEST_F(Language_Files, EnglishReadsNoFile) {
    Folder.Write("English.lng", "x\r\nTools Werkzeug\r\n");
    // Both files hold the same text, so the checks also hold where file names ignore case and this
    // write replaces the first.
    Folder.Write("english.lng", "x\r\nTools Werkzeug\r\n");
    State.Settings.Language = "English";
    EXPECT_EQ(Text("Tools"), "Tools");
    EXPECT_EQ(Apply_Language_Charset(State), 1);
    // Another letter case is a language of its own for the texts, but not for the charset.
    State.Settings.Language = "english";
    EXPECT_EQ(Text("Tools"), "Werkzeug");
    EXPECT_EQ(Apply_Language_Charset(State), 1);
}

TEST_F(Language_Files, ShortOrMissingFilesGiveBuiltInTexts) {
    // The first line is passed over even when it is the only one and looks like an entry, with or
    // without a line end.
    for (const char* contents : {"", "Tools Werkzeug", "Tools Werkzeug\r\n"}) {
        Folder.Write("Short.lng", contents);
        State.Settings.Language = "Short";
        EXPECT_EQ(Text("Tools"), "Tools") << contents;
    }
    State.Settings.Language = "";  // looks for ".lng"
    EXPECT_EQ(Text("Tools"), "Tools");
    Folder.Write(".lng", "x\r\nTools Outils\r\n");
    EXPECT_EQ(Text("Tools"), "Outils");
}

TEST_F(Language_Files, GetTextOnceReleasesTheTables) {
    Folder.Write("Test.lng", "x\r\nMSG_FileIsOpen Busy\r\n");
    State.Settings.Language = "Test";
    EXPECT_EQ(Get_Text_Once(State, "MSG_FileIsOpen"), "Busy");
    EXPECT_FALSE(State.Language.Catalogue.Is_Open());
}

// Unlike a text, the charset may stand on the first line and may be joined to its key by "=". Only
// eight bits are kept: 460 is 256 + 204, so 204 remains. Without a number the result is 1.
TEST_F(Language_Files, CharsetComesFromTheFileAnywhereInIt) {
    struct Case {
        const char* Contents;
        int Expected;
    };
    const Case cases[] = {
        {"Single_Byte_Character 204\r\nTools x\r\n", 204},
        {"x\r\nTools x\r\nsingle_byte_character=238 {Central Europe}\r\n", 238},
        {"x\r\nSingle_Byte_Character abc\r\n", 1},
        {"x\r\nSingle_Byte_Character\r\n", 1},
        {"x\r\nSingle_Byte_Character 460\r\n", 204},  // low 8 bits
        {"x\r\n", 1},
    };
    State.Settings.Language = "Test";
    for (const auto& c : cases) {
        Folder.Write("Test.lng", c.Contents);
        EXPECT_EQ(Apply_Language_Charset(State), c.Expected) << c.Contents;
        EXPECT_EQ(State.Language.Language_Charset, c.Expected);
    }
    State.Settings.Language = "Missing";
    EXPECT_EQ(Apply_Language_Charset(State), 1);
}

TEST_F(Language_Files, ListHoldsEnglishAndAtMostNineteenFiles) {
    Find_Languages(State);
    EXPECT_EQ(State.Language.Language_List, std::vector<std::string>{"English"});
    EXPECT_EQ(State.Language.Language_Count, 1);

    Folder.Write("English.lng", "");
    Folder.Write("Russian.lng", "");
    Folder.Write("notes.txt", "");
    // The manager's texts, copied into the same folder, are not listed.
    Folder.Write("Manager_Russian.lng", "Russian\r\nSingle_Byte_Character 204\r\nMNG_Run x\r\n");
    Find_Languages(State);
    auto list = State.Language.Language_List;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "English");
    // A folder lists its files in no fixed order, so what follows the first entry is sorted before
    // comparing. The first entry is the built-in English; English.lng adds the second one.
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list[1], "English");
    EXPECT_EQ(list[2], "Russian");
    EXPECT_EQ(State.Language.Language_Count, 3);

    // With English.lng and Russian.lng this makes 27 files to list, more than the list takes; it
    // stops at Language_List_Size with the built-in English still in front.
    for (int i = 0; i < 25; ++i) {
        Folder.Write("L" + std::to_string(i) + ".lng", "");
    }
    Find_Languages(State);
    EXPECT_EQ(State.Language.Language_List.size(), Language_List_Size);
    EXPECT_EQ(State.Language.Language_Count, Language_List_Size);
    EXPECT_EQ(State.Language.Language_List[0], "English");
}

}  // namespace
}  // namespace converter
