// A stand-in for a managed application: notes in "started.log" of its working folder that it
// started, with the size of its executable (so copies of different sizes tell versions apart),
// then waits until it is ended. Before that it notes in "inherited.log" whether it leads a
// session of its own and where each of its open descriptors leads (on POSIX systems).
#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

#ifdef _WIN32

long long Own_Size() {
    wchar_t path[MAX_PATH] = {};
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetModuleFileNameW(nullptr, path, MAX_PATH) == 0 ||
        !::GetFileAttributesExW(path, GetFileExInfoStandard, &data)) {
        return -1;
    }
    return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                                  data.nFileSizeLow);
}

void Wait_Until_Ended() {
    for (;;) {
        ::Sleep(INFINITE);
    }
}

#else

long long Own_Size() {
    struct stat info {};
    return ::stat("/proc/self/exe", &info) == 0 ? info.st_size : -1;
}

void Wait_Until_Ended() {
    for (;;) {
        ::pause();
    }
}

void Note_Inheritance() {
    std::FILE* log = std::fopen("inherited.log.part", "w");
    DIR* fds = ::opendir("/proc/self/fd");
    if (log == nullptr || fds == nullptr) {
        return;
    }
    std::vector<int> open;
    while (const dirent* entry = ::readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fd != ::dirfd(fds) && fd != ::fileno(log)) {
            open.push_back(fd);
        }
    }
    ::closedir(fds);
    std::sort(open.begin(), open.end());
    std::fprintf(log, "session leader: %s\n", ::getsid(0) == ::getpid() ? "yes" : "no");
    for (const int fd : open) {
        char target[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        std::fprintf(log, "fd %d: %s\n", fd, length < 0 ? "?" : target);
    }
    std::fclose(log);
    std::rename("inherited.log.part", "inherited.log");
}

#endif

}  // namespace

int main() {
#ifndef _WIN32
    Note_Inheritance();
#endif
    if (std::FILE* log = std::fopen("started.log", "ab")) {
        std::fprintf(log, "%lld\n", Own_Size());
        std::fclose(log);
    }
    Wait_Until_Ended();
}
