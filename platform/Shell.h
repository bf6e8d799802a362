#pragma once

#include <string>

namespace platform {

// Asks the desktop to open a document with its default program. Started without a shell;
// whether the desktop managed it is not looked at.
void Shell_Open(const std::string& path);

}  // namespace platform
