#pragma once

#include <string>

#include "platform/File_Error.h"

namespace platform {

// The system's text for a Windows error code (GetLastError), without the closing full stop;
// the everyday ones (a missing file, no permission, a full disk) in the same words as on POSIX
// systems.
std::string Windows_Reason(unsigned long code);

// "PATH: reason" from a Windows error code.
File_Error Make_Windows_File_Error(const std::string& path, unsigned long code);

}  // namespace platform
