#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace converter {

// A mark on a plot's scale: where it stands (a raw sample value, or a frame) and its label.
struct Plot_Tick {
    double Position = 0.0;
    std::string Label;
    bool operator==(const Plot_Tick&) const = default;
};

// The raw values a lane's scale spans.
struct Value_Range {
    std::int32_t Low = 0;
    std::int32_t High = 1;
    bool operator==(const Value_Range&) const = default;
};

// A lane's scale for a channel whose raw samples run from least to greatest: that range, or for
// a channel constant at v, v - 1 to v + 1 (past the 16-bit range at its ends), so that v stands
// in the middle with its mark labelled, and a mark above it too.
Value_Range Lane_Range(std::int32_t least, std::int32_t greatest);

// Marks for a channel's raw values [low, high]: count of them or up to two and a half times as
// many, 1, 2 or 5 times a power of ten of the channel's units apart (never closer than one raw
// unit), labelled with the channel's decimals as the table prints its cells.
std::vector<Plot_Tick> Value_Ticks(std::int32_t low, std::int32_t high, int decimals, int count,
                                   char separator);

// Marks along frames [first, end), as many as for values: seconds from the frequency, 1, 2 or 5
// times a power of ten apart, at frame (seconds * frequency); without a frequency the table's row
// numbers (frame + 1).
std::vector<Plot_Tick> Time_Ticks(double first, double end, std::int64_t frequency, int count,
                                  char separator);

}  // namespace converter
