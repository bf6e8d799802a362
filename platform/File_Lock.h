#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// An exclusive lock on a file, made empty when missing, held while the object lives and at
// most as long as its process: flock() on POSIX systems, LockFileEx on Windows. Every other
// holder, in this process or another, is kept out meanwhile.
class File_Lock {
  public:
    // Takes the lock, waiting up to wait while someone else holds it; nothing when it is still
    // held then. Throws File_Error naming the file when it cannot be made or opened.
    static std::optional<File_Lock> Take(const std::string& path, std::chrono::milliseconds wait);

    File_Lock(File_Lock&& other) noexcept : Handle_(other.Handle_) { other.Handle_ = -1; }
    File_Lock(const File_Lock&) = delete;
    File_Lock& operator=(const File_Lock&) = delete;
    File_Lock& operator=(File_Lock&&) = delete;
    ~File_Lock();

  private:
    explicit File_Lock(std::intptr_t handle) : Handle_(handle) {}
    std::intptr_t Handle_;  // a descriptor, or a Windows file handle
};

}  // namespace platform
