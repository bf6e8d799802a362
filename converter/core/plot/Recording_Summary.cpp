/*
 * Keeps a pyramid of least and greatest samples, built while frames arrive. Add_Frames gathers
 * samples in the open block; once that holds Base_Frames frames, Close_Block appends it to level 0
 * and Merge_Up carries full groups of Fan blocks to the levels above. Finish closes a partly
 * filled block and rebuilds the upper levels so that they also cover the tail, while Part makes a
 * coarser, finished copy and leaves the original free to grow. Range then answers from the largest
 * blocks that fit.
 */
#include "converter/core/plot/Recording_Summary.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace converter {
namespace {

// An empty block, 32767 and -32768, changes nothing when merged; the open block's starting values
// and Part's tail rely on this.
Min_Max Merge(Min_Max a, const Min_Max& b) {
    a.Min = std::min(a.Min, b.Min);
    a.Max = std::max(a.Max, b.Max);
    return a;
}

}  // namespace

Recording_Summary::Recording_Summary(std::size_t channels, std::int64_t frames)
    : Channels_(std::max<std::size_t>(channels, 1)),
      Open_Min_(Channels_, std::numeric_limits<std::int16_t>::max()),
      Open_Max_(Channels_, std::numeric_limits<std::int16_t>::min()),
      Levels_(1) {
    // The first level is three quarters of the whole.
    if (frames > 0) {
        // Rounded up for a block the recording ends inside: 100 frames reserve 2 blocks, each with
        // one pair per channel.
        Levels_[0].reserve(static_cast<std::size_t>((frames + Base_Frames - 1) / Base_Frames) *
                           Channels_);
    }
}

// Eight channels at a time over count frames, the last eight overlapping the ones before (a
// channel taken twice changes nothing): one vector step each where the processor has them.
void Recording_Summary::Add_Eights(const std::int16_t* samples, std::int64_t count) {
    const std::size_t n = Channels_;
    for (std::size_t at = 0;; at += 8) {
        // Needs n of at least 8, or the unsigned n - 8 wraps around. With 11 channels the groups
        // start at 0 and 3, with 16 at 0 and 8.
        at = std::min(at, n - 8);
        const std::int16_t* row = samples + at;
#if defined(__SSE2__)
        auto* least_at = reinterpret_cast<__m128i*>(&Open_Min_[at]);
        auto* most_at = reinterpret_cast<__m128i*>(&Open_Max_[at]);
        // Unaligned loads, as neither a vector's int16 elements nor a row of samples need start on
        // a 16-byte boundary. The extremes stay in registers over all the frames and are stored
        // once.
        __m128i least = _mm_loadu_si128(least_at);
        __m128i most = _mm_loadu_si128(most_at);
        for (std::int64_t frame = 0; frame < count; ++frame, row += n) {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
            least = _mm_min_epi16(least, eight);
            most = _mm_max_epi16(most, eight);
        }
        _mm_storeu_si128(least_at, least);
        _mm_storeu_si128(most_at, most);
#else
        for (std::int64_t frame = 0; frame < count; ++frame, row += n) {
            for (std::size_t k = 0; k < 8; ++k) {
                Open_Min_[at + k] = std::min(Open_Min_[at + k], row[k]);
                Open_Max_[at + k] = std::max(Open_Max_[at + k], row[k]);
            }
        }
#endif
        if (at + 8 == n) {
            break;
        }
    }
}

void Recording_Summary::Add_Frames(const std::int16_t* samples, std::int64_t count) {
    const std::size_t n = Channels_;
    while (count > 0) {
        // Stops at the open block's end: with 60 frames in it and 10 to add, 4 fill and close it
        // and 6 start the next. A full block is closed at once, so take is at least 1.
        const std::int64_t take = std::min(count, Base_Frames - Open_Frames_);
        if (n >= 8) {
            Add_Eights(samples, take);
        } else {
            const std::int16_t* row = samples;
            for (std::int64_t frame = 0; frame < take; ++frame, row += n) {
                for (std::size_t c = 0; c < n; ++c) {
                    Open_Min_[c] = std::min(Open_Min_[c], row[c]);
                    Open_Max_[c] = std::max(Open_Max_[c], row[c]);
                }
            }
        }
        samples += static_cast<std::size_t>(take) * n;
        count -= take;
        Frames_ += take;
        Open_Frames_ += take;
        if (Open_Frames_ == Base_Frames) {
            Close_Block();
        }
    }
}

std::int64_t Recording_Summary::Block_Frames(int level) const {
    std::int64_t frames = Base_Frames;
    // Skipped levels count as well: with 2 left out, level 0 of a part has 64 * 4 * 4 = 1024
    // frames a block.
    for (int i = 0; i < level + Skipped_; ++i) {
        frames *= Fan;
    }
    return frames;
}

std::int64_t Recording_Summary::Blocks(int level) const {
    return static_cast<std::int64_t>(Levels_[static_cast<std::size_t>(level)].size() / Channels_);
}

void Recording_Summary::Close_Block() {
    for (std::size_t c = 0; c < Channels_; ++c) {
        // One pair per channel, block after block: the layout that Block() indexes.
        Levels_[0].push_back({Open_Min_[c], Open_Max_[c]});
    }
    std::fill(Open_Min_.begin(), Open_Min_.end(), std::numeric_limits<std::int16_t>::max());
    std::fill(Open_Max_.begin(), Open_Max_.end(), std::numeric_limits<std::int16_t>::min());
    Open_Frames_ = 0;
    Merge_Up(0);
}

// When a level holds Fan new blocks, the level above gets their block.
void Recording_Summary::Merge_Up(std::size_t level) {
    const auto blocks = static_cast<std::int64_t>(Levels_[level].size() / Channels_);
    // Also what ends the recursion: the 16th block of level 0 completes the 4th of level 1, which
    // in turn completes the 1st of level 2, where 1 is no multiple of Fan.
    if (blocks % Fan != 0) {
        return;
    }
    if (level + 1 == Levels_.size()) {
        // This may move the levels in memory, so the code below indexes Levels_ afresh and holds
        // no reference across it.
        Levels_.emplace_back();
    }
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

Recording_Summary Recording_Summary::Part(int skipped) const {
    Recording_Summary part(Channels_);
    part.Skipped_ = skipped;
    part.Frames_ = Frames_;
    // The blocks of that level closed so far, then one of the frames after them: the level-0
    // blocks and the open block.
    const auto level = static_cast<std::size_t>(skipped);
    // When that level does not exist yet, the part starts without blocks and the tail below takes
    // in everything.
    if (level < Levels_.size()) {
        part.Levels_[0] = Levels_[level];
    }
    const std::int64_t done_frames = part.Blocks(0) * part.Block_Frames(0);
    // The first level-0 entry the copied blocks do not cover: with 2 levels skipped and 20 blocks
    // closed, one copied block stands for 16, so the tail merges blocks 16 to 19 and the open one.
    const auto first = static_cast<std::size_t>(done_frames / Base_Frames) * Channels_;
    if (first < Levels_[0].size() || Open_Frames_ > 0) {
        for (std::size_t c = 0; c < Channels_; ++c) {
            Min_Max tail{Open_Min_[c], Open_Max_[c]};  // the open block's; empty when none
            for (std::size_t at = first + c; at < Levels_[0].size(); at += Channels_) {
                tail = Merge(tail, Levels_[0][at]);
            }
            part.Levels_[0].push_back(tail);
        }
    }
    // The part's own open block is empty, so this only builds the levels above its level 0.
    part.Finish();
    return part;
}

void Recording_Summary::Finish() {
    if (Open_Frames_ > 0) {
        Close_Block();
    }
    // The levels above again, now with the blocks that the recording ends inside: up to one block.
    Levels_.resize(1);
    // 9 blocks become 3, then 1, and the loop ends; an empty summary keeps its single empty level.
    for (std::size_t level = 0; Levels_[level].size() > Channels_; ++level) {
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
        // below refers into Levels_ and may dangle after this, so it is taken again on the next
        // pass.
        Levels_.push_back(std::move(above));
    }
}

Min_Max Recording_Summary::Range(std::size_t channel, std::int64_t first, std::int64_t last) const {
    // Only a starting value, as merging the same block again below changes nothing. first and last
    // must be existing level-0 blocks.
    Min_Max result = Block(0, channel, first);
    // Blocks of a level cover [first, last] when they start at a multiple of their size.
    std::int64_t at = first;
    while (at <= last) {
        int level = 0;
        std::int64_t span = 1;  // level-0 blocks in a block of the level
        // Climbs while the larger block starts at at and ends by last: blocks 3 to 12 are read as
        // 3, then 4 to 7 and 8 to 11 from level 1, then 12, four steps instead of ten.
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
