#include "converter/view/Plot_Scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace converter {
namespace {

std::vector<std::string> Labels(const std::vector<Plot_Tick>& ticks) {
    std::vector<std::string> labels;
    for (const auto& tick : ticks) {
        labels.push_back(tick.Label);
    }
    return labels;
}

// A channel's marks stand at round values of its units, printed as its cells, never between
// two raw values.
TEST(Plot_Scale, ValueTicksAreRoundInTheChannelsUnits) {
    struct Case {
        std::int32_t Low;
        std::int32_t High;
        int Decimals;
        int Count;
        std::vector<std::string> Labels;
    };
    const Case cases[] = {
        {0, 6000, 0, 3, {"0", "2000", "4000", "6000"}},
        {-250, 730, 2, 4, {"-2,00", "0,00", "2,00", "4,00", "6,00"}},
        {-3, 4, 1, 20, {"-0,3", "-0,2", "-0,1", "0,0", "0,1", "0,2", "0,3", "0,4"}},
        {5, 5, 3, 4, {"0,005"}},
        {-32768, 32767, 0, 2, {"-20000", "0", "20000"}},
        {10, 9, 0, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Low << " to " << c.High);
        const auto ticks = Value_Ticks(c.Low, c.High, c.Decimals, c.Count, ',');
        EXPECT_EQ(Labels(ticks), c.Labels);
        for (const auto& tick : ticks) {
            EXPECT_GE(tick.Position, c.Low);
            EXPECT_LE(tick.Position, c.High);
        }
    }
}

// A channel constant over the recording, even at either end of the samples' range, stands in
// the middle of its lane: its own value marked and labelled, and a mark above it.
TEST(Plot_Scale, ConstantChannelsShowTheirValue) {
    for (const std::int32_t value : {-32768, 32767, 0, 235}) {
        SCOPED_TRACE(value);
        const Value_Range range = Lane_Range(value, value);
        EXPECT_EQ(range, (Value_Range{value - 1, value + 1}));
        const auto ticks = Value_Ticks(range.Low, range.High, 1, 2, ',');
        ASSERT_GE(ticks.size(), 3u);
        // The lowest mark is the foot of the lane, where no label fits; the value and the mark
        // above it are labelled.
        EXPECT_EQ(ticks[1].Position, value);
        EXPECT_GT(ticks.back().Position, value);
    }
    EXPECT_EQ(Labels(Value_Ticks(-32769, -32767, 0, 2, ',')),
              (std::vector<std::string>{"-32769", "-32768", "-32767"}));
    EXPECT_EQ(Lane_Range(-5, 7), (Value_Range{-5, 7}));
}

// The time axis: round seconds at their frames (seconds times frequency), or the table's row
// numbers when the recording gives no frequency.
TEST(Plot_Scale, TimeTicksAreRoundSecondsOrRows) {
    struct Case {
        double First;
        double End;
        std::int64_t Frequency;
        int Count;
        std::vector<Plot_Tick> Ticks;
    };
    const Case cases[] = {
        {0, 500, 50, 5, {{0, "0"}, {100, "2"}, {200, "4"}, {300, "6"}, {400, "8"}}},
        {49, 61, 100, 2, {{50, "0.50"}, {55, "0.55"}, {60, "0.60"}}},
        {0, 30, 0, 3, {{9, "10"}, {19, "20"}, {29, "30"}}},
        {5.5, 8, 0, 10, {{6, "7"}, {7, "8"}}},
        {3, 3, 10, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.First << " to " << c.End << " at " << c.Frequency);
        const auto ticks = Time_Ticks(c.First, c.End, c.Frequency, c.Count, '.');
        ASSERT_EQ(ticks.size(), c.Ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].Label, c.Ticks[i].Label);
            EXPECT_NEAR(ticks[i].Position, c.Ticks[i].Position, 1e-6);
        }
    }
}

}  // namespace
}  // namespace converter
