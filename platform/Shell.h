#pragma once

#include <string>
#include <string_view>

#include "platform/Outcome.h"

namespace platform {

// The reason Shell_Open gives when the system has no program set for the document's type (a
// window words this case in its own language, with how to choose one).
inline constexpr std::string_view No_Program_Reason = "no program is set to open this type of file";

// Asks the desktop to open a document with its default program, started without a shell.
// Fails with the reason when the opener could not be started; what the desktop then does is
// not looked at.
Outcome Shell_Open(const std::string& path);

}  // namespace platform
