/*
 * Opens a path with the desktop's own handler by spawning xdg-open, detached.
 */
#include "platform/Shell.h"

#include "platform/posix/Spawn.h"

namespace platform {

Outcome Shell_Open(const std::string& path) {
    return Spawn_Detached("xdg-open", {path}, "", true);
}

}  // namespace platform
