#pragma once

#include <string>

namespace platform {

// Asks the desktop to open a document with its default program, started without a shell.
// False when the opener could not be started; what the desktop then does is not looked at.
bool Shell_Open(const std::string& path);

}  // namespace platform
