#pragma once

#include <optional>

#include "converter/core/conversion/Conversion_Request.h"
#include "converter/core/recording/Recording_Header.h"

namespace converter {

// The header widths for reading the request's recording: its configuration's [CAP] section, or
// none. Throws Conversion_Refused for a request without channels, a configuration that cannot be
// read and a negative Length, each naming the configuration.
std::optional<Cap_Widths> Request_Cap_Widths(const Conversion_Request& request);

}  // namespace converter
