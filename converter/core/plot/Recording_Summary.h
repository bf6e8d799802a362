#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace converter {

struct Min_Max {
    std::int16_t Min = 0;
    std::int16_t Max = 0;
    bool operator==(const Min_Max&) const = default;
};

// The least and greatest sample of every channel over blocks of frames: Base_Frames frames a
// block at level 0, Fan times as many at each level above, so that a plot draws any zoom from a
// few values per pixel column. It takes about 1/24 of the recording's size. Frames are added in
// order; a block that the recording ends inside counts the frames it has.
class Recording_Summary {
  public:
    static constexpr std::int64_t Base_Frames = 64;
    static constexpr std::int64_t Fan = 4;

    // frames, when known, reserves the room the summary takes, so that it never holds twice it.
    explicit Recording_Summary(std::size_t channels, std::int64_t frames = 0);

    // Adds count whole frames, a sample per channel each, frame after frame.
    void Add_Frames(const std::int16_t* samples, std::int64_t count);
    // Closes the last blocks, also those the recording ends inside: call once, after the last
    // frame.
    void Finish();
    // What is summarized so far, finished, without its first skipped levels: a plot draws it
    // while the summary is built, at a fraction of its size (a sixteenth with two levels left
    // out).
    Recording_Summary Part(int skipped) const;

    std::size_t Channels() const { return Channels_; }
    std::int64_t Frames() const { return Frames_; }  // complete frames
    int Levels() const { return static_cast<int>(Levels_.size()); }
    // Frames of a block at level 0 and above: Base_Frames, or more in a part without its first
    // levels.
    std::int64_t Block_Frames(int level) const;
    std::int64_t Blocks(int level) const;
    Min_Max Block(int level, std::size_t channel, std::int64_t block) const {
        return Levels_[static_cast<std::size_t>(level)]
                      [static_cast<std::size_t>(block) * Channels_ + channel];
    }
    // Over the frames of level-0 blocks first to last (inclusive), from the coarsest blocks that
    // lie inside.
    Min_Max Range(std::size_t channel, std::int64_t first, std::int64_t last) const;

  private:
    void Add_Eights(const std::int16_t* samples, std::int64_t count);
    void Close_Block();
    void Merge_Up(std::size_t level);

    std::size_t Channels_;
    // The block being filled: each channel's least and greatest sample so far.
    std::vector<std::int16_t> Open_Min_;
    std::vector<std::int16_t> Open_Max_;
    std::int64_t Open_Frames_ = 0;
    std::int64_t Frames_ = 0;
    std::vector<std::vector<Min_Max>> Levels_;
    int Skipped_ = 0;  // levels left out below Levels_[0] (a part)
};

}  // namespace converter
