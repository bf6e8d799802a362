#pragma once

#include <string>
#include <vector>

#include "converter/cli/Cli_Options.h"
#include "converter/cli/Terminal_Outlets.h"
#include "converter/core/conversion/Conversion_Request.h"

namespace converter::cli {

// tarvex-cli stats: for each recording (full paths; given: as the command line names them) a
// heading and a line per active channel with its statistics over the whole frames, or over the
// options' rows (from 1, inclusive, the last cut to the recording's); with a separator,
// machine-readable: one title line, then the lines with the recording first, cells joined by it.
// With options.Save, those machine-readable lines are saved instead (.xlsx by its ending, else a
// .csv with the request's separator), replaced whole; a file another program holds is refused.
// A recording that cannot be read, or has none of the rows, is reported on standard error, and
// so is a cut last frame (left out). Gives the exit status: 0 every recording summed up (and
// saved), else 1.
int Print_Statistics(const Conversion_Request& request, const std::vector<std::string>& recordings,
                     const std::vector<std::string>& given, const Cli_Options& options,
                     Terminal_Progress& progress);

}  // namespace converter::cli
