#pragma once

#include <cstdint>
#include <functional>

#include "converter/core/conversion/Frame_Loop.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/plot/Recording_Summary.h"

namespace converter {

// What is summarized so far, without its first Skipped levels (Recording_Summary::Part), handed
// over every Step frames while the summary is built: a plot draws it meanwhile. Step 0: nothing.
struct Partial_Summaries {
    std::int64_t Step = 0;
    std::function<void(Recording_Summary)> Take;
    int Skipped = 2;
};

// The min/max summary of the recording's whole frames, read as a conversion reads them (in blocks,
// stepping the gauge, stopping when it asks). Throws Conversion_Refused on a read error or a
// cancel.
Recording_Summary Summarize(const Frame_Source& source, Progress_Stepper& progress,
                            const Partial_Summaries& partial = {});

// The summary of a plotted recording, read from a file of its own (the plot's reader keeps its
// place meanwhile), the gauge stepped by frames. Throws Conversion_Refused when the recording
// cannot be opened again or read, and on a cancel.
Recording_Summary Summarize_Recording(const Plot_Recording& recording, Progress_Outlet& progress,
                                      const Partial_Summaries& partial = {});

}  // namespace converter
