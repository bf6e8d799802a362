#include "converter/core/plot/Range_Statistics.h"

#include <algorithm>
#include <cmath>

#include "converter/core/recording/Sample_Blocks.h"

namespace converter {
namespace {

// n times the sum of squares less the squared sum: n^2 times the variance, exact and never
// negative.
Square_Sum Scaled_Variance(const Channel_Statistics& statistics) {
    const auto n = static_cast<Square_Sum>(statistics.Frames);
    const auto sum = static_cast<Square_Sum>(statistics.Sum < 0 ? -statistics.Sum : statistics.Sum);
    return n * statistics.Squares - sum * sum;
}

// A whole channel's running sums: every entry of the frame is summed (no branch per sample),
// the wanted ones kept at the end.
struct Entry_Sums {
    std::int16_t Least = 32767;
    std::int16_t Greatest = -32768;
    std::int64_t Least_Frame = -1;
    std::int64_t Greatest_Frame = -1;
    std::int64_t Sum = 0;
    Square_Sum Squares = 0;
    std::uint64_t Block_Squares = 0;  // of the block being read: fits 64 bits
};

// Where a block of samples ends: the entry of the frame the next one starts in.
struct Block_End {
    std::size_t Entry;
    std::int64_t Frame;
};

// Adds a block's samples to the sums, the first of them entry start.Entry of frame start.Frame.
// The loop's state is in locals: the sums' stores could otherwise alias it.
Block_End Add_Block(Entry_Sums* const sums, const std::size_t channels, const unsigned char* bytes,
                    const std::size_t samples, Block_End start) {
    std::size_t at = start.Entry;
    std::int64_t now = start.Frame;
    for (std::size_t i = 0; i < samples; ++i) {
        const std::int16_t sample = Sample_At(bytes + 2 * i);
        Entry_Sums& sum = sums[at];
        if (sample < sum.Least) {
            sum.Least = sample;
            sum.Least_Frame = now;
        }
        if (sample > sum.Greatest) {
            sum.Greatest = sample;
            sum.Greatest_Frame = now;
        }
        sum.Sum += sample;
        sum.Block_Squares += static_cast<std::uint64_t>(std::int64_t{sample} * sample);
        if (++at == channels) {
            at = 0;
            ++now;
        }
    }
    return {at, now};
}

}  // namespace

double Channel_Statistics::Mean() const {
    return Frames > 0 ? static_cast<double>(Sum) / static_cast<double>(Frames) : 0.0;
}

double Channel_Statistics::Deviation() const {
    if (Frames == 0) {
        return 0.0;
    }
    return static_cast<double>(std::sqrt(static_cast<long double>(Scaled_Variance(*this))) /
                               static_cast<long double>(Frames));
}

std::int32_t Channel_Statistics::Rounded_Mean() const {
    if (Frames == 0) {
        return 0;
    }
    // |Sum| / Frames rounded: (2 |Sum| + Frames) / (2 Frames), the sign put back.
    const std::int64_t magnitude = Sum < 0 ? -Sum : Sum;
    const auto rounded = static_cast<std::int32_t>((2 * magnitude + Frames) / (2 * Frames));
    return Sum < 0 ? -rounded : rounded;
}

std::int32_t Channel_Statistics::Rounded_Deviation() const {
    return static_cast<std::int32_t>(std::llround(Deviation()));
}

std::vector<Channel_Statistics> Range_Statistics(const Plot_Recording& recording,
                                                 const std::vector<std::size_t>& channels,
                                                 std::int64_t first, std::int64_t count,
                                                 Progress_Outlet& progress) {
    first = std::clamp<std::int64_t>(first, 0, recording.Frames);
    count = std::clamp<std::int64_t>(count, 0, recording.Frames - first);
    const std::size_t n = std::max<std::size_t>(recording.Entries, 1);
    std::vector<Entry_Sums> sums(n);
    std::size_t entry = 0;
    std::int64_t frame = first;
    Read_Frame_Range(
        recording, first, count, progress, [&](const unsigned char* bytes, std::size_t wanted) {
            const Block_End end = Add_Block(sums.data(), n, bytes, wanted, {entry, frame});
            entry = end.Entry;
            frame = end.Frame;
            // A block holds at most 64 K samples: its squares fit 64 bits.
            for (Entry_Sums& sum : sums) {
                sum.Squares += sum.Block_Squares;
                sum.Block_Squares = 0;
            }
        });
    std::vector<Channel_Statistics> result;
    for (const std::size_t channel : channels) {
        Channel_Statistics statistics;
        statistics.Channel = channel;
        if (channel < n && count > 0) {
            const Entry_Sums& sum = sums[channel];
            statistics.Frames = count;
            statistics.Least = sum.Least;
            statistics.Greatest = sum.Greatest;
            // A channel at 32767 throughout never goes below the least's start (nor one at
            // -32768 above the greatest's): its extreme is in the range's first frame.
            statistics.Least_Frame = sum.Least_Frame < 0 ? first : sum.Least_Frame;
            statistics.Greatest_Frame = sum.Greatest_Frame < 0 ? first : sum.Greatest_Frame;
            statistics.Sum = sum.Sum;
            statistics.Squares = sum.Squares;
        }
        result.push_back(statistics);
    }
    return result;
}

}  // namespace converter
