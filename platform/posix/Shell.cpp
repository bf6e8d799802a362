#include "platform/Shell.h"

#include "platform/posix/Child_Reaper.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

bool Shell_Open(const std::string& path) {
    std::string program = "xdg-open";
    std::string argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    Reap_When_Ended(child);
    return true;
}

}  // namespace platform
