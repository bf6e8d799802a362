/*
 * Takes an exclusive flock on a file, created if absent, and holds it until the object is
 * destroyed; a lock that stays busy gives no value, while other failures throw.
 */
#include "platform/File_Lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/File_Error.h"
#include "platform/Files.h"

namespace platform {

std::optional<File_Lock> File_Lock::Take(const std::string& path, std::chrono::milliseconds wait) {
    const std::string actual = Actual_Path(path);
    const int fd = ::open(actual.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw Make_File_Error(path, errno);
    }
    const auto end = std::chrono::steady_clock::now() + wait;
    // The lock is tried before the time is checked, so a wait of 0 still makes one attempt.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= end) {
            // Saved first, since close may change errno.
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK || error == EINTR) {
                return std::nullopt;
            }
            throw Make_File_Error(path, error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return File_Lock(fd);
}

File_Lock::~File_Lock() {
    if (Handle_ >= 0) {
        ::close(static_cast<int>(Handle_));  // ends the lock
    }
}

}  // namespace platform
