/*
 * Turns a stretch of a recording into the least and greatest value per column and channel.
 * Column_Extents first works out which frames a column covers, then takes one of two paths:
 * columns narrower than Base_Frames frames are measured on samples that Frame_Reader fetches in
 * one read, wider ones on the blocks of the Recording_Summary. Both paths use the same column
 * edges. The reader borrows its file and moves the file's position on a read, so two threads must
 * not read through one FILE at once.
 */
#include "converter/core/plot/Plot_Columns.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "converter/core/recording/Sample_Blocks.h"
#include "platform/File_Error.h"

namespace converter {

Frame_Reader::Frame_Reader(std::FILE* recording, std::string path, std::int64_t first_sample,
                           std::size_t channels, std::int64_t frames)
    : Recording_(recording),
      Path_(std::move(path)),
      First_Sample_(first_sample),
      Channels_(std::max<std::size_t>(channels, 1)),
      Frames_(frames) {}

std::vector<std::int16_t> Frame_Reader::Read(std::int64_t first, std::int64_t count) const {
    if (first < 0) {  // frames before the first are none
        // Read(-3, 10) becomes first 0 and count 7; a count that turns negative here is clamped to
        // 0 below.
        count += first;
        first = 0;
    }
    // Capped before count is, so that clamp's upper bound is not below its lower one: past the
    // end, Frames_ - first is 0 and nothing is read.
    first = std::min(first, Frames_);
    count = std::clamp<std::int64_t>(count, 0, Frames_ - first);
    const auto n = static_cast<std::int64_t>(Channels_);
    // Read into the samples' own room, then each turned from the file's byte order in place.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count * n));
    auto* bytes = reinterpret_cast<unsigned char*>(samples.data());
    if (!samples.empty()) {
        if (!Seek_To(Recording_, 2 * (First_Sample_ + first * n)) ||
            std::fread(bytes, 2, samples.size(), Recording_) != samples.size()) {
            // A file that merely ends early sets no error flag and leaves no meaningful errno, so
            // EIO is reported for it.
            throw platform::File_Error(
                Path_, platform::System_Reason(std::ferror(Recording_) ? errno : EIO));
        }
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = Sample_At(bytes + 2 * i);
    }
    return samples;
}

std::vector<std::vector<Min_Max>> Column_Extents(const Recording_Summary& summary,
                                                 const Frame_Reader& frames,
                                                 const std::vector<std::size_t>& channels,
                                                 double first, double end, std::size_t columns) {
    std::vector<std::vector<Min_Max>> extents(channels.size(), std::vector<Min_Max>(columns));
    const std::int64_t total = frames.Frames();
    // The negated comparison also stops a NaN edge; the pairs returned here are 0 and 0, not
    // No_Extent.
    if (columns == 0 || total == 0 || !(end > first)) {
        return extents;
    }
    const double per_column = (end - first) / static_cast<double>(columns);
    // A column's first frame, which is also the end of the column before: frames 10 to 20 in 4
    // columns make 2.5 a column, with edges at 10, 12, 15, 17 and 20.
    const auto frame_at = [&](std::size_t column) {
        return std::clamp<std::int64_t>(
            static_cast<std::int64_t>(std::floor(first + per_column * static_cast<double>(column))),
            0, total);
    };
    if (per_column < static_cast<double>(Recording_Summary::Base_Frames)) {
        // Close in: the frames themselves, read once for the whole width and every channel.
        const std::int64_t from = frame_at(0);
        // Edges are rounded down, so one frame more is read: a view from 5.2 to 5.8 has both edges
        // at frame 5 and would otherwise read nothing.
        const std::int64_t to = std::min(total, frame_at(columns) + 1);
        if (from >= to) {
            return extents;  // the range lies past the recording
        }
        const std::vector<std::int16_t> samples = frames.Read(from, to - from);
        const std::size_t n = frames.Channels();
        const std::size_t count = channels.size();
        std::vector<std::int16_t> least(count);
        std::vector<std::int16_t> most(count);
        for (std::size_t column = 0; column < columns; ++column) {
            const std::int64_t a = std::min(frame_at(column), to - 1);
            // At least one frame a column: at 0.25 frames a column, columns 0 to 3 starting at
            // frame 0 all show that frame.
            const std::int64_t b = std::max(a + 1, std::min(frame_at(column + 1), to));
            const std::int16_t* row = &samples[static_cast<std::size_t>(a - from) * n];
            for (std::size_t i = 0; i < count; ++i) {
                least[i] = most[i] = row[channels[i]];
            }
            for (std::int64_t frame = a + 1; frame < b; ++frame) {
                row += n;
                for (std::size_t i = 0; i < count; ++i) {
                    least[i] = std::min(least[i], row[channels[i]]);
                    most[i] = std::max(most[i], row[channels[i]]);
                }
            }
            for (std::size_t i = 0; i < count; ++i) {
                extents[i][column] = {least[i], most[i]};
            }
        }
        return extents;
    }
    // Far out: the summary's blocks that a column's frames fall in; past what it holds so far,
    // nothing.
    const std::int64_t last_block = summary.Blocks(0) - 1;
    const std::int64_t block_frames = summary.Block_Frames(0);
    for (std::size_t column = 0; column < columns; ++column) {
        const std::int64_t a = std::min(frame_at(column), total - 1);
        if (a >= summary.Frames()) {
            for (auto& channel : extents) {
                channel[column] = No_Extent;
            }
            continue;
        }
        const std::int64_t b = std::max(a + 1, frame_at(column + 1));
        const std::int64_t block_a = std::min(a / block_frames, last_block);
        // b is exclusive, hence b - 1: with blocks of 64, frames 100 to 227 take blocks 1 to 3,
        // whole blocks that reach a little past the column on both sides.
        const std::int64_t block_b = std::min((b - 1) / block_frames, last_block);
        for (std::size_t i = 0; i < channels.size(); ++i) {
            extents[i][column] = summary.Range(channels[i], block_a, block_b);
        }
    }
    return extents;
}

}  // namespace converter
