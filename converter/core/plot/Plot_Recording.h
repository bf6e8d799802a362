#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "converter/core/conversion/Conversion_Request.h"
#include "converter/core/conversion/Frame_Loop.h"
#include "converter/core/plot/Plot_Columns.h"
#include "platform/Files.h"
#include "text/Problem.h"

namespace converter {

// A recording opened for a plot: its whole frames as a conversion reads them, and their
// frequency.
struct Plot_Recording {
    platform::Open_File File;
    std::string Path;
    std::int64_t First_Sample = 0;
    std::size_t Entries = 0;     // samples of a frame
    std::int64_t Frames = 0;     // whole frames
    std::int64_t Frequency = 0;  // frames per second; 0: the header gives none
    // Samples after the last whole frame (a recording cut short, or a configuration that does
    // not match it): not plotted.
    std::int64_t Cut_Frame_Samples = 0;

    Frame_Source Source() const {
        return {File.get(), Path, First_Sample, Frames * static_cast<std::int64_t>(Entries),
                Entries};
    }
    Frame_Reader Reader() const { return {File.get(), Path, First_Sample, Entries, Frames}; }
    // Where and how to read it, without its open file: for a job that opens a file of its own.
    Plot_Recording Place() const {
        return {{}, Path, First_Sample, Entries, Frames, Frequency, Cut_Frame_Samples};
    }
};

// Opens the recording's file once more, for a job that reads on its own. Throws
// Conversion_Refused naming the file when it cannot.
platform::Open_File Open_Own_File(const Plot_Recording& recording);

// Hands the samples of frames [first, first + count) to take(bytes, samples), block by block as
// Read_Sample_Blocks reads them (a block may end inside a frame), from a file of its own; the
// gauge goes by frames and a cancel throws Conversion_Refused. Nothing is opened for no frames.
template <typename Take>
void Read_Frame_Range(const Plot_Recording& recording, std::int64_t first, std::int64_t count,
                      Progress_Outlet& progress, Take&& take) {
    if (count <= 0) {
        return;
    }
    const platform::Open_File file = Open_Own_File(recording);
    const auto n = static_cast<std::int64_t>(recording.Entries > 0 ? recording.Entries : 1);
    progress.Set_Maximum(count);
    progress.Show();
    Progress_Stepper stepper(progress, count);
    stepper.Report(1);
    Read_Sample_Blocks(file.get(), recording.Path, recording.First_Sample + first * n, count * n,
                       [&](const unsigned char* bytes, std::size_t samples, std::int64_t done) {
                           take(bytes, samples);
                           stepper.Reached((done + static_cast<std::int64_t>(samples)) / n + 1);
                       });
    stepper.Report(count + 1);
    progress.Hide();
}

// Opens the request's recording with its configuration's header widths, as Convert reads it.
// Throws Conversion_Refused (a missing or unreadable configuration or none of its parameters, a
// bad [CAP] Length, a recording that cannot be opened or read or holds no whole frame, a header
// whose frequency field is no whole number, blank included, as a conversion refuses it).
Plot_Recording Open_Plot_Recording(const Conversion_Request& request);

// That the recording's last frame holds only some of a frame's samples and is left out, as a
// conversion says it (the request's recording and configuration); nothing for whole frames.
std::optional<text::Problem> Cut_Frame_Problem(const Plot_Recording& recording,
                                               const Conversion_Request& request);

}  // namespace converter
