// Linked into the targets that write files. Their files are scratch copies under /tmp, and
// flushing each one to the disk costs milliseconds, a hundred times the rest of a run: this
// fsync stands in for the system's and leaves the data to the page cache.

#include <unistd.h>

#include <cerrno>

extern "C" int fsync(int fd) {
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    return 0;
}
