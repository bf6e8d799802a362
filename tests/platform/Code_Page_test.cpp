#include "platform/Code_Page.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Environment_Change.h"

namespace {

// "Файл" in Windows-1251 and in UTF-8.
const std::string File_1251 = "\xD4\xE0\xE9\xEB";
const std::string File_UTF8 = "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB";

TEST(Code_Page_Test, CharacterSetsNameTheirCodePages) {
    const std::vector<std::pair<int, std::uint16_t>> cases = {
        {204, 1251}, {238, 1250}, {161, 1253}, {162, 1254}, {177, 1255},
        {178, 1256}, {186, 1257}, {163, 1258}, {222, 874},
    };
    for (const auto& [charset, code_page] : cases) {
        EXPECT_EQ(platform::Code_Page_Of_Charset(charset), code_page) << charset;
    }
    // 0, 1 and unknown sets stand for the system's code page.
    for (const int charset : {0, 1, 460}) {
        EXPECT_EQ(platform::Code_Page_Of_Charset(charset), platform::System_Code_Page());
    }
#ifndef _WIN32
    // Here the system's code page follows the locale variables.
    const test_support::Environment_Change locale("LC_ALL", "C");
    EXPECT_EQ(platform::Code_Page_Of_Charset(1), 1252);
    const test_support::Environment_Change russian("LC_ALL", "ru_RU.UTF-8");
    EXPECT_EQ(platform::Code_Page_Of_Charset(1), 1251);
#endif
}

TEST(Code_Page_Test, ConvertsBetweenCodePagesAndUTF8) {
    struct Case {
        std::string Bytes;
        std::uint16_t Code_Page;
        std::string UTF8;
    };
    const std::vector<Case> cases = {
        {File_1251, 1251, File_UTF8},
        {"\xB0"
         "C",
         1252,
         "\xC2\xB0"
         "C"},
        {"\xB0"
         "C",
         1251,
         "\xC2\xB0"
         "C"},
        {"\xE1", 1253, "\xCE\xB1"},  // Greek alpha
        {"plain", 874, "plain"},
        {"", 1251, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code_Page);
        EXPECT_EQ(platform::Code_Page_To_UTF8(c.Bytes, c.Code_Page), c.UTF8);
        EXPECT_EQ(platform::UTF8_To_Code_Page(c.UTF8, c.Code_Page), c.Bytes);
    }
    // What a code page cannot hold, and broken UTF-8, become "?" one for one.
    EXPECT_EQ(platform::UTF8_To_Code_Page(File_UTF8 + "\xE2\x82\xAC", 1251), File_1251 + "\x88");
    EXPECT_EQ(platform::UTF8_To_Code_Page(File_UTF8, 1252), "????");
    EXPECT_EQ(platform::UTF8_To_Code_Page("a\xFF"
                                          "b\xD0",
                                          1252),
              "a?b?");
    // 0x98 is no character of Windows-1251.
    EXPECT_EQ(platform::Code_Page_To_UTF8("a\x98"
                                          "b",
                                          1251),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(Code_Page_Test, UTF16GoesBothWays) {
    const std::string utf16("\x24\x04\x30\x04\x39\x04\x3B\x04=\x00", 10);
    EXPECT_EQ(platform::UTF16LE_To_UTF8(utf16), File_UTF8 + "=");
    EXPECT_EQ(platform::UTF8_To_UTF16LE(File_UTF8 + "="), utf16);
}

// Pairs at both ends of the surrogate ranges, and halves without their partner.
TEST(Code_Page_Test, UTF16SurrogatePairsAtTheirBounds) {
    struct Case {
        std::string UTF16;
        std::string UTF8;
    };
    const Case cases[] = {
        {std::string("\x00\xD8\x00\xDC", 4), "\xF0\x90\x80\x80"},  // U+10000
        {std::string("\xFF\xDB\xFF\xDF", 4), "\xF4\x8F\xBF\xBF"},  // U+10FFFF
        {std::string("\xFF\xDB\x00\xDC", 4), "\xF4\x8F\xB0\x80"},  // U+10FC00
        {std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},  // U+1F600
        {std::string("\x00\xDC\x41\x00", 4),
         "\xEF\xBF\xBD"
         "A"},  // a lone low half
        {std::string("\xFF\xDB\x41\x00", 4),
         "\xEF\xBF\xBD"
         "A"},  // a lone high half
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::UTF16LE_To_UTF8(c.UTF16), c.UTF8) << c.UTF8;
        if (static_cast<unsigned char>(c.UTF8[0]) >= 0xF0) {  // a pair: back as it was
            EXPECT_EQ(platform::UTF8_To_UTF16LE(c.UTF8), c.UTF16) << c.UTF8;
        }
    }
}

// Messages hold UTF-8 file names and texts of the suite's code page side by side; a terminal
// must get neither raw control bytes nor broken characters.
TEST(Code_Page_Test, DisplayTextKeepsUTF8DecodesTheRestAndEscapesControls) {
    struct Case {
        std::string Bytes;
        std::string Shown;
    };
    const std::vector<Case> cases = {
        {"/home/\xD0\xBC/trip.csv", "/home/\xD0\xBC/trip.csv"},
        {File_1251 + " \"trip.csv\"", File_UTF8 + " \"trip.csv\""},
        {"/\xD0\xBC/" + File_1251, "/\xD0\xBC/" + File_UTF8},
        {"\x1b[2Jx", "\\x1b[2Jx"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\xD4\n", "\xD0\xA4\\x0a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Display_Text(c.Bytes, 1251), c.Shown);
    }
}

}  // namespace
