#include "common/Text_Catalogue.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/Temp_Folder.h"

namespace common {
namespace {

using test_support::Temp_Folder;

constexpr std::array<Text_Pair, 2> Window_Texts{{{"Open", "Open"}, {"Exit", "Exit"}}};
constexpr std::array<Text_Pair, 1> Message_Texts{{{"MSG_Busy", "Busy"}}};

// The two programs differ only in what an entry with an empty text shows.
TEST(Text_Catalogue, LooksUpTheFileThenTheBuiltInTextsThenTheKey) {
    Temp_Folder folder;
    folder.Write("Test.lng",
                 "Open first line is never an entry\r\n"
                 "open Öffnen\r\n"
                 "Exit\r\n"
                 "MSG_BUSY Belegt\r\n");
    struct Case {
        Empty_Entry Rule;
        const char* Key;
        const char* Expected;
    };
    const Case cases[] = {
        {Empty_Entry::The_Key, "OPEN", "Öffnen"},  // keys match without regard to case
        {Empty_Entry::The_Key, "Exit", "Exit"},
        {Empty_Entry::The_Key, "msg_busy", "Belegt"},  // the second built-in table is found too
        {Empty_Entry::The_Key, "Missing", "Missing"},
        {Empty_Entry::The_Built_In_Text, "Open", "Öffnen"},
        {Empty_Entry::The_Built_In_Text, "Missing", "Missing"},
    };
    for (const auto& c : cases) {
        Text_Catalogue catalogue({Window_Texts, Message_Texts}, c.Rule, Built_In_Keys::Any_Case);
        catalogue.Open(folder / "Test.lng");
        EXPECT_EQ(catalogue.Text(c.Key), c.Expected) << c.Key;
        catalogue.Close();
        EXPECT_EQ(catalogue.Text("MSG_Busy"), "Busy");  // closed: built-in texts only
    }

    // An empty entry: the key itself for one rule, the built-in text for the other.
    folder.Write("Test.lng", "x\r\nExit\r\nOpen\r\n");
    constexpr std::array<Text_Pair, 1> Different{{{"Exit", "Quit"}}};
    Text_Catalogue differs({Different}, Empty_Entry::The_Key, Built_In_Keys::Any_Case);
    Text_Catalogue differs_built_in({Different}, Empty_Entry::The_Built_In_Text,
                                    Built_In_Keys::Any_Case);
    differs.Open(folder / "Test.lng");
    differs_built_in.Open(folder / "Test.lng");
    EXPECT_EQ(differs.Text("Exit"), "Exit");
    EXPECT_EQ(differs_built_in.Text("Exit"), "Quit");
}

// The converter finds a built-in text only by a key of the same letter case; the manager by any.
// A language file's keys match without regard to case for both.
TEST(Text_Catalogue, BuiltInKeysMatchByTheProgramsRule) {
    struct Case {
        Built_In_Keys Rule;
        const char* Key;
        const char* Expected;
    };
    const Case cases[] = {
        {Built_In_Keys::Same_Case, "Open", "Open"},
        {Built_In_Keys::Same_Case, "MSG_Busy", "Busy"},
        {Built_In_Keys::Same_Case, "msg_busy", "msg_busy"},
        {Built_In_Keys::Same_Case, "MSG_BUSY", "MSG_BUSY"},
        {Built_In_Keys::Any_Case, "msg_busy", "Busy"},
        {Built_In_Keys::Any_Case, "MSG_BUSY", "Busy"},
    };
    Temp_Folder folder;
    folder.Write("Test.lng", "x\r\nexit Beenden\r\n");
    for (const auto& c : cases) {
        Text_Catalogue catalogue({Window_Texts, Message_Texts}, Empty_Entry::The_Key, c.Rule);
        EXPECT_EQ(catalogue.Text(c.Key), c.Expected) << c.Key;
        catalogue.Open(folder / "Test.lng");
        EXPECT_EQ(catalogue.Text("EXIT"), "Beenden");
    }
}

TEST(Text_Catalogue, OpeningAgainReadsTheNewLanguage) {
    Temp_Folder folder;
    folder.Write("A.lng", "x\r\nOpen Auf\r\n");
    folder.Write("B.lng", "x\r\nOpen Ouvrir\r\n");
    Text_Catalogue catalogue({Window_Texts}, Empty_Entry::The_Key, Built_In_Keys::Any_Case);
    catalogue.Open(folder / "A.lng");
    EXPECT_EQ(catalogue.Text("Open"), "Auf");
    catalogue.Open(folder / "B.lng");
    EXPECT_EQ(catalogue.Text("Open"), "Ouvrir");
    catalogue.Open(folder / "Missing.lng");
    EXPECT_TRUE(catalogue.Is_Open());
    EXPECT_EQ(catalogue.Text("Open"), "Open");
}

}  // namespace
}  // namespace common
