// A stand-in for a managed application: notes in "started.log" of its working folder that it
// started, with the size of its executable (so copies of different sizes tell versions apart),
// then waits until it is ended.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

int main() {
    struct stat info {};
    const long long size = ::stat("/proc/self/exe", &info) == 0 ? info.st_size : -1;
    if (std::FILE* log = std::fopen("started.log", "a")) {
        std::fprintf(log, "%lld\n", size);
        std::fclose(log);
    }
    for (;;) {
        ::pause();
    }
}
