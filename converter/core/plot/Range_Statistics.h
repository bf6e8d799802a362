#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/plot/Plot_Recording.h"

namespace converter {

// A sum of squared samples: 2^30 a square and up to 2^40 frames need more than 64 bits.
__extension__ typedef unsigned __int128 Square_Sum;

// One channel over a range of frames, exact: its least and greatest raw sample and the first
// frame that holds each, and the sums of its raw samples and of their squares.
struct Channel_Statistics {
    std::size_t Channel = 0;  // entry of the frame
    std::int64_t Frames = 0;
    std::int16_t Least = 0;
    std::int16_t Greatest = 0;
    std::int64_t Least_Frame = 0;  // frames count from 0, the recording's first
    std::int64_t Greatest_Frame = 0;
    std::int64_t Sum = 0;
    Square_Sum Squares = 0;

    // In raw units (the sample before its decimals): the mean, and the standard deviation of the
    // frames themselves (the squared differences divided by their count).
    double Mean() const;
    double Deviation() const;
    // Both to the nearest whole raw unit, as the channel's decimals show them (halves away from
    // zero); 0 without frames.
    std::int32_t Rounded_Mean() const;
    std::int32_t Rounded_Deviation() const;
};

// Frames [first, first + count) of the plotted recording (clamped to its whole frames), each of
// channels over them, in one pass read from a file of its own (the plot's reader keeps its place
// meanwhile) as a conversion reads: in blocks, the gauge stepped by frames, stopped when it asks.
// Throws Conversion_Refused when the recording cannot be opened again or read, and on a cancel.
std::vector<Channel_Statistics> Range_Statistics(const Plot_Recording& recording,
                                                 const std::vector<std::size_t>& channels,
                                                 std::int64_t first, std::int64_t count,
                                                 Progress_Outlet& progress);

}  // namespace converter
