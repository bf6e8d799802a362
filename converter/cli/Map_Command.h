#pragma once

#include <string>

#include "converter/cli/Cli_Options.h"
#include "converter/cli/Terminal_Outlets.h"
#include "converter/core/conversion/Conversion_Request.h"

namespace converter::cli {

// tarvex-cli map: the map of the recording (a full path; given: as the command line names it)
// over the options' channels, bins and rows, printed to standard output (cells joined by the
// request's separator) or saved to options.Save (.xlsx by its ending, else .csv), replaced
// whole. A channel the configuration does not have, edges that are no rising numbers, rows the
// recording does not have or a file that cannot be read or written are said on standard error.
// Gives the exit status: 0 done, 1 not.
int Print_Map(const Conversion_Request& request, const std::string& recording,
              const std::string& given, const Cli_Options& options, Terminal_Progress& progress);

}  // namespace converter::cli
