#pragma once

namespace platform {

// Standard error is a terminal, where a progress bar may be drawn.
bool Standard_Error_Is_Terminal();

}  // namespace platform
