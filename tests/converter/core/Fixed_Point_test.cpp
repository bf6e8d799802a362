#include "converter/core/table/Fixed_Point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "converter/core/table/Row_Counter.h"

namespace converter {
namespace {

TEST(Fixed_Point_Text, PlacesTheSeparatorExactly) {
    struct Case {
        std::int32_t Value;
        int Decimals;
        char Separator;
        const char* Expected;
    };
    const Case cases[] = {
        {1234, 2, '.', "12.34"},
        {5, 2, '.', "0.05"},
        {-5, 2, '.', "-0.05"},
        {-5, 2, ',', "-0,05"},
        {0, 1, '.', "0.0"},
        {7, 3, '.', "0.007"},
        {-32768, 4, '.', "-3.2768"},
        {32767, 0, '.', "32767"},
        {-12, 0, '.', "-12"},
        {850, 0, ',', "850"},
        {1234, 2, ',', "12,34"},
        {-7, -3, '.', "-7"},
        {32767, 5, '.', "0.32767"},
        {-32768, 9, '.', "-0.000032768"},
        {12345, 10, '.', "0.0000012345"},
        {2147483647, 3, '.', "2147483.647"},
        {-2147483647 - 1, 2, '.', "-21474836.48"},
        {123456, 1, '.', "12345.6"},  // no rounding to five digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fixed_Point_Text(c.Value, c.Decimals, c.Separator), c.Expected)
            << c.Value << " with " << c.Decimals << " decimals";
    }
}

TEST(Fixed_Point_Text, HandlesEveryDecimalCountUpTo255) {
    for (int decimals = 1; decimals <= 255; ++decimals) {
        const std::string text = Fixed_Point_Text(-42, decimals, '.');
        const std::string expected =
            decimals == 1 ? "-4.2"
                          : "-0." + std::string(static_cast<std::size_t>(decimals - 2), '0') + "42";
        ASSERT_EQ(text, expected) << decimals;
        ASSERT_LE(text.size(), Fixed_Point_Size(decimals));
    }
}

}  // namespace
}  // namespace converter

namespace {

// Row numbers counted up in place read as the numbers themselves, across every carry, and after
// a jump (a part of a recording, a new sheet) start again from the number given; what Write
// stores after the digits is blanks (a table pads its short numbers with them).
TEST(Row_Counter, CountsAsTheNumbersRead) {
    converter::Row_Counter counter;
    const std::vector<std::pair<std::int64_t, std::int64_t>> runs = {
        {1, 1200}, {99990, 100011}, {7, 12}, {999999999999999990, 1000000000000000010}};
    for (const auto& [first, last] : runs) {
        for (std::int64_t row = first; row <= last; ++row) {
            if (row % 2 == 0) {
                ASSERT_EQ(counter.Text_Of(row), std::to_string(row));
                continue;
            }
            char out[converter::Row_Counter::Room];
            char* end = counter.Write(out, row);
            ASSERT_EQ(std::string(out, end), std::to_string(row));
            ASSERT_EQ(std::string(end, out + sizeof out),
                      std::string(static_cast<std::size_t>(out + sizeof out - end), ' '));
        }
    }
    EXPECT_EQ(counter.Text_Of(0), "0");
    EXPECT_EQ(counter.Text_Of(1), "1");
}

}  // namespace
