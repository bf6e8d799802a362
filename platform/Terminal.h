#pragma once

namespace platform {

// Standard error is a terminal, where a progress bar may be drawn.
bool Standard_Error_Is_Terminal();

// The programs write UTF-8; a terminal that reads another code page is told to show UTF-8.
void Show_UTF8_On_Terminal();

}  // namespace platform
