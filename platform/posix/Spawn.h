#pragma once

#include <string>
#include <vector>

#include "platform/Outcome.h"

namespace platform {

// Starts a program detached from the caller: standard input, output and error on /dev/null,
// no other descriptor inherited, default signal handling, a session of its own (so it outlives
// the terminal and the caller), in folder when one is given. The program is looked up on PATH
// when search is set. It is never left behind as a zombie.
Outcome Spawn_Detached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder, bool search);

}  // namespace platform
