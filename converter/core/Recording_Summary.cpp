/*
 * Keeps each channel's minimum and maximum in levels of blocks, so that a long range is answered
 * from few of them. Full blocks enter level 0 through Close_Block, and Merge_Up passes every Fan
 * of them upwards. Finish adds the partly filled last block and rebuilds the levels above, after
 * which Range can use them.
 */
#include "converter/core/Recording_Summary.h"

#include <algorithm>

namespace converter {
namespace {

Min_Max Merge(Min_Max a, const Min_Max& b) {
    a.Min = std::min(a.Min, b.Min);
    a.Max = std::max(a.Max, b.Max);
    return a;
}

}  // namespace

// Zero channels are kept as one, since the block counts divide by Channels_.
Recording_Summary::Recording_Summary(std::size_t channels)
    : Channels_(std::max<std::size_t>(channels, 1)), Open_(Channels_), Levels_(1) {}

std::int64_t Recording_Summary::Block_Frames(int level) const {
    std::int64_t frames = Base_Frames;
    for (int i = 0; i < level; ++i) {
        frames *= Fan;
    }
    return frames;
}

std::int64_t Recording_Summary::Blocks(int level) const {
    return static_cast<std::int64_t>(Levels_[static_cast<std::size_t>(level)].size() / Channels_);
}

void Recording_Summary::Close_Block() {
    Levels_[0].insert(Levels_[0].end(), Open_.begin(), Open_.end());
    Open_Frames_ = 0;
    Merge_Up(0);
}

// When a level holds Fan new blocks, the level above gets their block.
void Recording_Summary::Merge_Up(std::size_t level) {
    const auto blocks = static_cast<std::int64_t>(Levels_[level].size() / Channels_);
    if (blocks % Fan != 0) {
        return;
    }
    if (level + 1 == Levels_.size()) {
        Levels_.emplace_back();
    }
    // Entries lie block by block with the channels side by side, so channel c of block b is at b *
    // Channels_ + c. If Fan were 4, the eighth block would merge blocks 4 to 7.
    const std::size_t first = static_cast<std::size_t>(blocks - Fan) * Channels_;
    for (std::size_t c = 0; c < Channels_; ++c) {
        Min_Max merged = Levels_[level][first + c];
        for (std::size_t b = 1; b < static_cast<std::size_t>(Fan); ++b) {
            merged = Merge(merged, Levels_[level][first + b * Channels_ + c]);
        }
        Levels_[level + 1].push_back(merged);
    }
    Merge_Up(level + 1);
}

void Recording_Summary::Finish() {
    if (Open_Frames_ > 0) {
        Levels_[0].insert(Levels_[0].end(), Open_.begin(), Open_.end());
        Open_Frames_ = 0;
    }
    // The levels above again, now with the blocks that the recording ends inside: up to one block.
    Levels_.resize(1);
    // If Fan were 4, 6 blocks would give 2 (of 4 and 2) and then 1. Without frames the loop does
    // not run.
    for (std::size_t level = 0; Levels_[level].size() > Channels_; ++level) {
        // The reference is valid only until the push_back below, which may move the levels, so
        // each turn takes it anew.
        const std::vector<Min_Max>& below = Levels_[level];
        std::vector<Min_Max> above;
        const std::size_t step = static_cast<std::size_t>(Fan) * Channels_;
        for (std::size_t first = 0; first < below.size(); first += step) {
            const std::size_t end = std::min(first + step, below.size());
            for (std::size_t c = 0; c < Channels_; ++c) {
                Min_Max merged = below[first + c];
                for (std::size_t at = first + Channels_ + c; at < end; at += Channels_) {
                    merged = Merge(merged, below[at]);
                }
                above.push_back(merged);
            }
        }
        Levels_.push_back(std::move(above));
    }
}

// first and last are level-0 block numbers, both included, and first must exist because it seeds
// the result.
Min_Max Recording_Summary::Range(std::size_t channel, std::int64_t first, std::int64_t last) const {
    Min_Max result = Block(0, channel, first);
    // Blocks of a level cover [first, last] when they start at a multiple of their size.
    std::int64_t at = first;
    while (at <= last) {
        int level = 0;
        std::int64_t span = 1;  // level-0 blocks in a block of the level
        // Climbs while the larger block starts at this position and ends by last. If Fan were 4,
        // blocks 3 to 9 would be read as 3, then 4 to 7 as one, then 8 and 9.
        while (level + 1 < Levels() && at % (span * Fan) == 0 && at + span * Fan - 1 <= last) {
            ++level;
            span *= Fan;
        }
        result = Merge(result, Block(level, channel, at / span));
        at += span;
    }
    return result;
}

}  // namespace converter
