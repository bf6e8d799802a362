#pragma once

#include "converter/core/Frame_Loop.h"
#include "converter/core/Recording_Summary.h"

namespace converter {

// The min/max summary of the recording's whole frames, read as a conversion reads them (in blocks,
// stepping the gauge, stopping when it asks). Throws Conversion_Refused on a read error or a
// cancel.
Recording_Summary Summarize(const Frame_Source& source, Progress_Stepper& progress);

}  // namespace converter
