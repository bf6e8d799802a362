/*
 * Takes an exclusive lock on a file, shared between processes, by locking its first byte and
 * retrying until a deadline. The file is created if missing and opened with full sharing, so that
 * rivals can open it too and meet at the lock. The open handle is the lock: it passes to the
 * File_Lock on success, and closing it unlocks.
 */
#include "platform/File_Lock.h"

#include <windows.h>

#include <thread>

#include "platform/windows/Handle.h"
#include "platform/windows/Wide.h"
#include "platform/windows/Windows_Error.h"

namespace platform {

std::optional<File_Lock> File_Lock::Take(const std::string& path, std::chrono::milliseconds wait) {
    Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        throw Make_Windows_File_Error(path, ::GetLastError());
    }
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        OVERLAPPED start{};
        if (::LockFileEx(file.Value, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &start)) {
            return File_Lock(reinterpret_cast<std::intptr_t>(file.Release()));
        }
        const DWORD error = ::GetLastError();
        // These two errors mean that somebody else has the lock; any other is a real failure.
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
            throw Make_Windows_File_Error(path, error);
        }
        // Checked after an attempt, so a wait of 0 still tries once. A wait of 50 ms tries at
        // about 0, 20, 40 and 60 ms.
        if (std::chrono::steady_clock::now() >= end) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

File_Lock::~File_Lock() {
    if (Handle_ != -1) {
        ::CloseHandle(reinterpret_cast<HANDLE>(Handle_));  // ends the lock
    }
}

}  // namespace platform
