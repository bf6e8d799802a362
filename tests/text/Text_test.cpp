/*
 * Checks the text routines with tables of inputs and expected results, many of them at a border:
 * the last value of a range and the next one, an empty text, a lone sign. Each table is run in one
 * loop with EXPECT_EQ, so a failing row does not hide the ones after it. Where a routine can
 * refuse its input, the expected result is std::nullopt.
 */
#include "text/Text.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Text_To_Integer_Test, ConvertsWholeTextOrNothing) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    // Decimal texts must fit int32_t while hexadecimal ones may fill 32 bits, so 2147483648 gives
    // nothing but $80000000 gives min. Leading spaces are skipped; a trailing one refuses the
    // text.
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"0", 0},
        {"42", 42},
        {"   42", 42},
        {"+7", 7},
        {"-7", -7},
        {"000000000000042", 42},
        {"$1F", 31},
        {"$1f", 31},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", min},
        {"2147483647", max},
        {"-2147483648", min},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12 ", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"1F", std::nullopt},
        {"$G", std::nullopt},
        {"--1", std::nullopt},
        {"0x-1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text::Text_To_Integer(text), expected) << '"' << text << '"';
    }
}

TEST(Text_Routines_Test, TrimAndUpperCaseTouchAsciiOnly) {
    // Bytes up to the space are trimmed, 0x01 and 0x1F among them; 0xE9 must stay, which would
    // fail if it were compared as a signed char.
    const std::vector<std::pair<std::string, std::string>> trims = {
        {"\t\r\n x \x01", "x"}, {"", ""}, {" \x1F ", ""}, {"a b", "a b"}, {" \xE9 ", "\xE9"},
    };
    for (const auto& [text, expected] : trims) {
        EXPECT_EQ(text::Trim_Text(text), expected);
    }
    EXPECT_EQ(text::Upper_Ascii("abc XYZ 019_{}"), "ABC XYZ 019_{}");
    EXPECT_EQ(text::Upper_Ascii("\xE4\xF6\xE9"), "\xE4\xF6\xE9");
}

TEST(Text_Routines_Test, CaseBlindCompareAndLookupTakeTheFirst) {
    EXPECT_TRUE(text::Same_Ignoring_Case("Quantity_GEN", "QUANTITY_gen"));
    EXPECT_FALSE(text::Same_Ignoring_Case("Quantity", "Quantity_GEN"));
    EXPECT_FALSE(text::Same_Ignoring_Case("\xE4", "\xC4"));  // only a to z
    const std::vector<std::string> keys = {"LANGUAGE", "Font_Size", "language"};
    // Both "LANGUAGE" and "language" match, and the lower index wins. Further down, "Font" must
    // not match as a mere beginning of "Font_Size".
    EXPECT_EQ(text::Find_Ignoring_Case(keys, "Language"), 0u);
    EXPECT_EQ(text::Find_Ignoring_Case(keys, "FONT_SIZE"), 1u);
    EXPECT_EQ(text::Find_Ignoring_Case(keys, "Font"), std::nullopt);
}

TEST(Text_Split_Lines_Test, EndsLinesAtEveryKindOfLineEnd) {
    // "\n\r" counts as two line ends, hence the empty line in the last row, while a line end that
    // closes the text adds no line.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},         {"a", {"a"}},       {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}}, {"\n\n", {"", ""}}, {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto& [input, expected] : cases) {
        std::vector<std::string> lines;
        for (const auto line : text::Split_Lines(input)) {
            lines.emplace_back(line);
        }
        EXPECT_EQ(lines, expected) << input;
    }
}

// Counts are read to their full size, so a huge one can be told apart from a missing one.
TEST(Text_To_Count_Test, ReadsDecimalCountsOfAnySize) {
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    // Too large a number gives a limit instead of nothing, and the negative one is -most, not the
    // lowest int64_t. Blanks on both sides are allowed, unlike in Text_To_Integer, and "$10" is
    // refused because only decimal digits count.
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"10000", 10000},
        {" 10001 ", 10001},
        {"+3", 3},
        {"-3", -3},
        {"2147483647", 2147483647},
        {"99999999999", 99999999999},
        {"99999999999999999999999", most},
        {"-99999999999999999999999", -most},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12x", std::nullopt},
        {"$10", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(text::Text_To_Count(input), expected) << '"' << input << '"';
    }
}

TEST(Text_Escape_Control_Test, WritesControlBytesAsHex) {
    // The "C" stands in a literal of its own because "\xB0C" would be read as one longer escape,
    // and the text with a zero byte needs its length given, or it would end after "a". 0xB0 is
    // above the control range and stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain 1.05 \xB0"
         "C",
         "plain 1.05 \xB0"
         "C"},
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\tcr\r\x7f", "tab\\x09cr\\x0d\\x7f"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(text::Escape_Control(input), expected);
    }
}

TEST(Text_Fit_Text_Test, CutsToWidthOrPadsToOneLess) {
    struct Case {
        int Width;
        std::string Text;
        std::string Expected;
    };
    // A short text is padded to Width - 1, so for width 5 "1" becomes 4 characters; the texts of
    // 4, 5 and 6 characters show where padding ends and cutting begins.
    const std::vector<Case> cases = {
        {5, "", "    "},
        {5, " ", "    "},
        {5, "1", "1   "},
        {5, "1234", "1234"},
        {5, "12345", "12345"},
        {5, "123456", "12345"},
        {1, "", ""},
        {1, "ab", "a"},
        {0, "abc", ""},
        {0, "", ""},
        {255, "x", "x" + std::string(253, ' ')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::Fit_Text(c.Width, c.Text), c.Expected) << c.Width << " '" << c.Text << "'";
    }
}

TEST(Text_Fill_Places_Test, FillsEachPlaceOnce) {
    struct Case {
        const char* Pattern;
        std::vector<std::string> Values;
        const char* Expected;
    };
    // "%3" has no value and stays, a "%" without a digit after it is plain text, and "%10" is
    // place 1 followed by a "0".
    const Case cases[] = {
        {"%1: cannot read: %2", {"a.osc", "No such file"}, "a.osc: cannot read: No such file"},
        {"%2 before %1", {"one", "two"}, "two before one"},
        {"%1 stays", {"run %2"}, "run %2 stays"},  // a value's own place is not filled
        {"%1 and %3", {"x"}, "x and %3"},
        {"100% sure, %", {"x"}, "100% sure, %"},
        {"%10", {"a"}, "a0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::Fill_Places(c.Pattern, c.Values), c.Expected) << c.Pattern;
    }
}

TEST(Text_Matches_Wildcard_Test, StarAndQuestionMarkWithoutRegardToCase) {
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Matches;
    };
    // In "*x" with "*ax" the star in the name must not be paired with the pattern's own; "a*b*c"
    // with "aXbYbZc" needs the second star to pass over a "b".
    const std::vector<Case> cases = {
        {"*.cfg", "KV_ECU.cfg", true},
        {"*.cfg", "TRIP.CFG", true},
        {"*.cfg", "trip.cfg.bak", false},
        {"*.exe", "Tool 1.05 01.06.2012.exe", true},
        {"*", "", true},
        {"*", ".hidden", true},
        {"?.csv", "c.csv", true},
        {"?.csv", "cc.csv", false},
        {"*x", "*ax", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"", "", true},
        {"", "a", false},
        {"**.lng", "Russian.LNG", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::Matches_Wildcard(c.Pattern, c.Name), c.Matches)
            << c.Pattern << " / " << c.Name;
    }
}

}  // namespace
