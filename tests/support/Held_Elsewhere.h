#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <stdexcept>
#include <string>

namespace test_support {

// A file held by someone else for the lifetime of the object, as a spreadsheet holds the table
// it shows: on Windows opened without sharing (the share mode binds every other opener, in
// this process or not); elsewhere locked by another process with flock().
class Held_Elsewhere {
  public:
    explicit Held_Elsewhere(const std::string& path) {
#ifdef _WIN32
        Handle_ = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (Handle_ == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot hold " + path);
        }
#else
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            throw std::runtime_error("pipe");
        }
        Child_ = ::fork();
        if (Child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(path.c_str(), O_RDWR);
            char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(release[0], &byte, 1);  // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        Release_ = release[1];
        char byte = 'n';
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        if (byte != 'y') {
            throw std::runtime_error("the child could not lock " + path);
        }
#endif
    }
    Held_Elsewhere(const Held_Elsewhere&) = delete;
    Held_Elsewhere& operator=(const Held_Elsewhere&) = delete;
    ~Held_Elsewhere() {
#ifdef _WIN32
        ::CloseHandle(Handle_);
#else
        ::close(Release_);
        int status = 0;
        ::waitpid(Child_, &status, 0);
#endif
    }

  private:
#ifdef _WIN32
    HANDLE Handle_ = INVALID_HANDLE_VALUE;
#else
    pid_t Child_ = -1;
    int Release_ = -1;
#endif
};

}  // namespace test_support
