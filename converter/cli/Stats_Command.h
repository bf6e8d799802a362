#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "converter/cli/Terminal_Outlets.h"
#include "converter/core/conversion/Conversion_Request.h"

namespace converter::cli {

// tarvex-cli stats: for each recording (full paths; given: as the command line names them) a
// heading and a line per active channel with its statistics over the whole frames, or over rows
// (from 1, inclusive, the last cut to the recording's); with a separator, machine-readable: one
// title line, then the lines with the recording first, cells joined by it. A recording that
// cannot be read, or has none of the rows, is reported on standard error. Gives the exit
// status: 0 every recording summed up, else 1.
int Print_Statistics(const Conversion_Request& request, const std::vector<std::string>& recordings,
                     const std::vector<std::string>& given,
                     const std::optional<std::pair<std::int64_t, std::int64_t>>& rows,
                     std::optional<char> separator, Terminal_Progress& progress);

}  // namespace converter::cli
