/*
 * Removes temporary files that would otherwise stay behind, both when a signal ends the program
 * and when an earlier owner has let go of one. The signal handler walks the shared slot table, so
 * that walk is limited to atomic loads and unlink, which are allowed inside a handler.
 */
#include "platform/Temporary_Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/Temporary_Registry.h"

namespace platform {
namespace {

constexpr int Ended_By[] = {SIGTERM, SIGHUP, SIGINT};

// The signal is blocked while its own handler runs, so the raised one stays pending and ends the
// program once this returns.
extern "C" void Remove_And_End(int signal_number) {
    Remove_Registered_Temporaries();
    // Ended as the signal ends a program, so the caller sees the signal.
    std::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

}  // namespace

void Remove_Registered_Temporaries() {
    for (auto& slot : Temporary_Slots) {
        if (slot.Slot_State.load() == Temporary_Slot::Ready) {
            ::unlink(slot.Path);
        }
    }
}

void Remove_Temporaries_On_Signals() {
    for (const int signal_number : Ended_By) {
        struct sigaction action {};
        action.sa_handler = Remove_And_End;
        sigemptyset(&action.sa_mask);
        // A signal the program was started to ignore (nohup) stays ignored.
        struct sigaction before {};
        if (::sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signal_number, &action, nullptr);
    }
}

void Remove_If_Nobody_Holds(const std::string& path) {
    // O_NONBLOCK keeps a named pipe from blocking the open, and O_NOFOLLOW refuses a symbolic
    // link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    // The lock attempt fails at once if another open file holds a flock lock. Here the lock is
    // kept across the unlink and ends with close.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

}  // namespace platform
