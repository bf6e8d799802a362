#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "converter/core/plot/Recording_Summary.h"

namespace converter {

// The whole frames of a recording, read on demand: what a plot reads where its summary is too
// coarse, and the value under its cursor.
class Frame_Reader {
  public:
    // recording stays open for the reader's life; frames start at first_sample.
    Frame_Reader(std::FILE* recording, std::string path, std::int64_t first_sample,
                 std::size_t channels, std::int64_t frames);

    std::size_t Channels() const { return Channels_; }
    std::int64_t Frames() const { return Frames_; }
    // The samples of frames [first, first + count) that the recording has, frame after frame.
    // Throws platform::File_Error naming the recording.
    std::vector<std::int16_t> Read(std::int64_t first, std::int64_t count) const;

  private:
    std::FILE* Recording_;
    std::string Path_;
    std::int64_t First_Sample_;
    std::size_t Channels_;
    std::int64_t Frames_;
};

// A column with nothing to draw yet.
inline constexpr Min_Max No_Extent{32767, -32768};

// The least and greatest value of each of channels in each of columns equal parts of frames
// [first, end), a vector of columns per channel: from the summary's blocks where a column spans
// at least one of them, else from the frames themselves (read once for all channels), so that
// any zoom draws from a few values per column. A column between two frames (more columns than
// frames) holds the frame it falls on. Columns from the summary past the frames it holds yet
// (it is being built) are No_Extent.
std::vector<std::vector<Min_Max>> Column_Extents(const Recording_Summary& summary,
                                                 const Frame_Reader& frames,
                                                 const std::vector<std::size_t>& channels,
                                                 double first, double end, std::size_t columns);

}  // namespace converter
