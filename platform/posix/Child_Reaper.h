#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <thread>

namespace platform {

// Waits for a started child in the background, so it never stays behind as a zombie.
inline void Reap_When_Ended(pid_t child) {
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
}

}  // namespace platform
