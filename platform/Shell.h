#pragma once

#include <string>

#include "platform/Outcome.h"

namespace platform {

// Asks the desktop to open a document with its default program, started without a shell.
// Fails with the reason when the opener could not be started; what the desktop then does is
// not looked at.
Outcome Shell_Open(const std::string& path);

}  // namespace platform
