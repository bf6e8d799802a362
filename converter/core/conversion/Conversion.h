#pragma once

#include <cstdint>
#include <string>

#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/conversion/Conversion_Request.h"
#include "converter/core/conversion/Convert_Result.h"
#include "converter/core/settings/Converter_State.h"

namespace converter {

// Recording folder, separator, recording name.
std::string Recording_File_Path(const Converter_State& state);

// The output folder (the recording's when none is chosen), separator, recording name without
// extension, ".csv" or ".xlsx" by the table format.
std::string Table_File_Path(const Conversion_Request& request);

// The conversion the window's state asks for: its recording, configuration, channels, options
// and language.
Conversion_Request Request_Of(const Converter_State& state);

// Converts the recording into its table (or workbook, by the format) with the request's
// channels, streaming: memory does not grow with the recording. Without the configuration file
// nothing happens (Config_Missing). The table is written beside its place and put there only
// when complete: a refusal, a read or write error or a cancel, at whatever step, leaves the
// previous table whole and no new file; the result's Problem names the file and the reason. A
// recording whose samples make no whole number of frames is converted, with the last row as far
// as it goes, and the result's Warning says so.
Convert_Result Convert(const Conversion_Request& request, const Conversion_Outlets& outlets);

// A state that looks up texts in the request's language as the window's does (no locale
// queried): for captions and titles outside a conversion.
Converter_State Texts_Of(const Conversion_Request& request);

// A problem of the conversion in words of the request's language (UTF-8).
std::string Worded(const Conversion_Request& request, const text::Problem& problem);

// Convert(Request_Of(state)): what the window's Convert does.
Convert_Result Convert_Recording(const Converter_State& state, const Conversion_Outlets& outlets);

}  // namespace converter
