/*
 * Checks the summary of least and greatest samples per block of frames against a direct scan of
 * the samples. Random recordings go to a file, Summarize reads them through a Frame_Source, and
 * the blocks of every level are compared with Brute_Force over the same frames. The second test
 * also collects the partial summaries handed over during the reading and checks them in the same
 * way. The open file has to outlive the Summarize calls, because the source holds just its handle.
 */
#include "converter/core/plot/Recording_Summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "converter/core/plot/Summarize.h"
#include "platform/Files.h"
#include "tests/converter/core/Converter_Fixture.h"

namespace converter {
namespace {

using test_support::Recording_Outlets;
using test_support::Samples;
using test_support::Temp_Folder;

// Scans from first_frame up to, but not including, end_frame. An empty range would give Min 32767
// above Max -32768, so callers pass at least one frame.
Min_Max Brute_Force(const std::vector<std::int16_t>& samples, std::size_t channels,
                    std::size_t channel, std::int64_t first_frame, std::int64_t end_frame) {
    Min_Max result{32767, -32768};
    for (std::int64_t frame = first_frame; frame < end_frame; ++frame) {
        const std::int16_t value = samples[static_cast<std::size_t>(frame) * channels + channel];
        result.Min = std::min(result.Min, value);
        result.Max = std::max(result.Max, value);
    }
    return result;
}

// Every block of every level, and ranges of blocks, hold what a scan of their frames finds, for
// recordings of several sizes (a last frame cut short among them) and channel counts.
TEST(Recording_Summary, EqualsABruteForceScanAtEveryLevel) {
    std::mt19937 random(2026);
    struct Case {
        std::size_t Channels;
        std::int64_t Frames;
        std::size_t Cut;  // samples of a last, incomplete frame
    };
    // Past 65,536 samples the file is read in blocks that end inside a frame; from eight channels
    // on, the channels are taken eight at a time.
    const Case cases[] = {{1, 1, 0},     {3, 63, 2},   {14, 64, 0},   {14, 65, 13},
                          {2, 4096, 1},  {5, 5000, 0}, {1, 70000, 0}, {7, 16385, 3},
                          {14, 6000, 5}, {9, 8000, 4}, {16, 300, 0},  {8, 129, 1}};
    // One folder serves the whole list: each case writes trip.osc anew, after the file opened by
    // the case before has gone out of scope.
    Temp_Folder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Channels << " channels, " << c.Frames << " frames");
        std::uniform_int_distribution<int> value(-32768, 32767);
        // The samples of the cut frame are random too, so a summary that took them in would be
        // likely to differ from the scan, which stops at the last whole frame.
        std::vector<std::int16_t> samples(c.Channels * static_cast<std::size_t>(c.Frames) + c.Cut);
        for (auto& sample : samples) {
            sample = static_cast<std::int16_t>(value(random));
        }
        const std::string path = folder.Write("trip.osc", "header" + Samples(samples));
        platform::Open_File file(platform::Open_Regular_File(path));
        // The six bytes of "header" take the room of three samples, hence the 3 as the start of
        // the data. The sample count includes the cut frame: 3 channels, 63 frames and 2 more
        // samples make 191, of which 63 whole frames are used.
        const Frame_Source source{file.get(), path, 3, static_cast<std::int64_t>(samples.size()),
                                  c.Channels};
        Recording_Outlets outlet;
        Progress_Stepper progress(outlet, c.Frames);
        const Recording_Summary summary = Summarize(source, progress);

        ASSERT_EQ(summary.Frames(), c.Frames);
        // The levels must go on until a single block covers the recording.
        ASSERT_EQ(summary.Blocks(summary.Levels() - 1), 1);
        for (int level = 0; level < summary.Levels(); ++level) {
            const std::int64_t size = summary.Block_Frames(level);
            // Rounds up, so that a last, shorter block counts: 65 frames in blocks of 64 give (65
            // + 63) / 64 = 2.
            ASSERT_EQ(summary.Blocks(level), (c.Frames + size - 1) / size) << "level " << level;
            for (std::int64_t block = 0; block < summary.Blocks(level); ++block) {
                for (std::size_t channel = 0; channel < c.Channels; ++channel) {
                    // The last block ends with the recording: block 1 of 65 frames holds frame 64
                    // alone.
                    ASSERT_EQ(summary.Block(level, channel, block),
                              Brute_Force(samples, c.Channels, channel, block * size,
                                          std::min((block + 1) * size, c.Frames)))
                        << "level " << level << " block " << block << " channel " << channel;
                }
            }
        }
        const std::int64_t blocks = summary.Blocks(0);
        std::uniform_int_distribution<std::int64_t> pick(0, blocks - 1);
        for (int i = 0; i < 200; ++i) {
            std::int64_t first = pick(random);
            std::int64_t last = pick(random);
            // Range takes its first and last block in order, both included, so the two picks are
            // sorted.
            if (first > last) {
                std::swap(first, last);
            }
            const std::size_t channel = static_cast<std::size_t>(i) % c.Channels;
            // Blocks of the lowest level hold 64 frames. Blocks 0 to 1 of a 65-frame recording
            // thus stand for frames 0 to 64, the end being cut from 128 to 65.
            ASSERT_EQ(summary.Range(channel, first, last),
                      Brute_Force(samples, c.Channels, channel, first * 64,
                                  std::min((last + 1) * 64, c.Frames)))
                << first << " to " << last;
        }
    }
}

// While it is built, the summary hands over what it holds so far: each part covers the frames
// read until then, its blocks (from the third level, or the first) those of a scan over them.
// With 16 channels every read of 65,536 samples ends on a block's boundary, so a part ends
// there too; with 14 inside a block.
TEST(Recording_Summary, PartsHoldTheFramesReadSoFar) {
    // 65,536 samples are 4096 frames of 16 channels, which is four blocks of 1024. With 14
    // channels they are 4681 frames and two samples of the next one.
    for (const std::size_t n : {std::size_t{14}, std::size_t{16}}) {
        SCOPED_TRACE(testing::Message() << n << " channels");
        std::mt19937 random(17);
        std::uniform_int_distribution<int> value(-32768, 32767);
        const std::int64_t frames = 20000;  // read in five blocks
        std::vector<std::int16_t> samples(n * static_cast<std::size_t>(frames));
        for (auto& sample : samples) {
            sample = static_cast<std::int16_t>(value(random));
        }
        Temp_Folder folder;
        const std::string path = folder.Write("trip.osc", Samples(samples));
        platform::Open_File file(platform::Open_Regular_File(path));
        const Frame_Source source{file.get(), path, 0, static_cast<std::int64_t>(samples.size()),
                                  n};
        Recording_Outlets outlet;
        Progress_Stepper progress(outlet, frames);
        // Gathers the parts of both passes below in the order they come: first those that start at
        // the third level, then those that start at the first.
        std::vector<Recording_Summary> parts;
        for (const int skipped : {2, 0}) {
            // The callback keeps a copy of each part, so the parts can be examined after the pass
            // has moved on. A part that shared its blocks with the summary still being built would
            // fail the comparison below.
            Partial_Summaries partial{
                frames / 8, [&](Recording_Summary part) { parts.push_back(part); }, skipped};
            Progress_Stepper stepper(outlet, frames);
            Summarize(source, stepper, partial);
        }
        const Recording_Summary whole = Summarize(source, progress);
        // Six parts over two passes; without enough of them the loop below would check little.
        ASSERT_GE(parts.size(), 6u);
        // Leaving out two levels makes 1024 frames the smallest block; leaving out none keeps 64.
        EXPECT_EQ(parts.front().Block_Frames(0), 1024);
        EXPECT_EQ(parts.back().Block_Frames(0), 64);
        for (const auto& part : parts) {
            SCOPED_TRACE(testing::Message()
                         << part.Frames() << " frames in blocks of " << part.Block_Frames(0));
            ASSERT_GT(part.Frames(), 0);
            // A part stays short of the whole recording: the complete summary is what Summarize
            // returns.
            ASSERT_LT(part.Frames(), frames);
            ASSERT_EQ(part.Blocks(0),
                      (part.Frames() + part.Block_Frames(0) - 1) / part.Block_Frames(0));
            for (int level = 0; level < part.Levels(); ++level) {
                const std::int64_t size = part.Block_Frames(level);
                for (std::int64_t block = 0; block < part.Blocks(level); ++block) {
                    for (std::size_t channel = 0; channel < n; ++channel) {
                        // The scan stops at the frames the part has, not at the end of the
                        // recording. After 4681 frames, for instance, the fifth block of 1024
                        // covers frames 4096 to 4680.
                        ASSERT_EQ(part.Block(level, channel, block),
                                  Brute_Force(samples, n, channel, block * size,
                                              std::min((block + 1) * size, part.Frames())))
                            << "level " << level << " block " << block << " channel " << channel;
                    }
                }
            }
        }
        // Makes sure the case of a part ending on a block's boundary did occur, as after 4096
        // frames; the loop above would pass without it.
        if (n == 16) {
            EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const Recording_Summary& part) {
                return part.Frames() % part.Block_Frames(0) == 0;
            }));
        }
        EXPECT_EQ(whole.Frames(), frames);
    }
}

}  // namespace
}  // namespace converter
