/*
 * Reads a recording block by block, joins samples into whole frames and feeds them to a
 * Recording_Summary. Summarize does the work on any frame source; Summarize_Recording opens a
 * separate file for a plotted recording and passes it on. While reading, the gauge is stepped and
 * partial summaries are handed out.
 */
#include "converter/core/plot/Summarize.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "converter/core/recording/Sample_Blocks.h"

namespace converter {

Recording_Summary Summarize(const Frame_Source& source, Progress_Stepper& progress,
                            const Partial_Summaries& partial) {
    // At least 1, so that a source without channels does not divide by zero here or in the block
    // reader.
    const auto n = static_cast<std::int64_t>(std::max<std::size_t>(source.Channels, 1));
    // Whole frames only: a plot shows no frame that the recording ends inside.
    const std::int64_t frames = std::max<std::int64_t>(source.Sample_Count, 0) / n;
    Recording_Summary summary(source.Channels, frames);
    if (frames > 0) {
        // A block of the file may end inside a frame: its samples wait for the next block.
        std::vector<std::int16_t> samples;
        std::size_t waiting = 0;
        std::int64_t next_partial = partial.Step;
        progress.Report(1);
        Read_Sample_Blocks(source.Recording, source.Path, source.First_Sample, frames * n,
                           [&](const unsigned char* bytes, std::size_t wanted, std::int64_t) {
                               samples.resize(waiting + wanted);
                               for (std::size_t i = 0; i < wanted; ++i) {
                                   samples[waiting + i] = Sample_At(bytes + 2 * i);
                               }
                               // With 3 channels and blocks of 4 samples, the first block gives 1
                               // frame and leaves 1 sample waiting; the second makes 5 samples, so
                               // 1 more frame and 2 waiting.
                               const std::size_t whole =
                                   samples.size() / static_cast<std::size_t>(n);
                               summary.Add_Frames(samples.data(), static_cast<std::int64_t>(whole));
                               waiting = samples.size() - whole * static_cast<std::size_t>(n);
                               std::copy(samples.end() - static_cast<std::ptrdiff_t>(waiting),
                                         samples.end(), samples.begin());
                               progress.Reached(summary.Frames() + 1);
                               // The finished summary is not handed out as a partial one: the
                               // caller gets it as the result.
                               if (partial.Step > 0 && summary.Frames() >= next_partial &&
                                   summary.Frames() < frames) {
                                   partial.Take(summary.Part(partial.Skipped));
                                   // Counted from the frames reached, so a block that spans
                                   // several steps gives one partial summary, not a burst of them.
                                   next_partial = summary.Frames() + partial.Step;
                               }
                           });
    }
    // Runs for an empty recording too, after the last frame has been added.
    summary.Finish();
    return summary;
}

Recording_Summary Summarize_Recording(const Plot_Recording& recording, Progress_Outlet& progress,
                                      const Partial_Summaries& partial) {
    // Must outlive the call below, which reads through the source made from it.
    Plot_Recording own{Open_Own_File(recording), recording.Path, recording.First_Sample,
                       recording.Entries, recording.Frames};
    Progress_Stepper stepper(progress, recording.Frames);
    return Summarize(own.Source(), stepper, partial);
}

}  // namespace converter
