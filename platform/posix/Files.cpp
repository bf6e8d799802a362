#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>

#include "platform/File_Error.h"

namespace platform {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : Fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    int Fd;
};

bool Held_By_Lock(int fd) {
    // A whole-file flock() or a POSIX record lock of another process both count.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return true;
    }
    ::flock(fd, LOCK_UN);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
        return true;
    }
    return false;
}

bool Office_Lock_File_Exists(const std::string& path) {
    const auto slash = path.rfind(Path_Separator);
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat info {};
    return ::stat((folder + ".~lock." + name + "#").c_str(), &info) == 0;
}

}  // namespace

bool File_Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool Folder_Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::int64_t File_Size(const std::string& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.Fd < 0 || ::fstat(file.Fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        return -1;
    }
    return static_cast<std::int64_t>(info.st_size);
}

bool File_Is_Read_Only(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    // The permission bits decide, not access(): the superuser may write anything.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool File_Is_Open_Elsewhere(const std::string& path) {
    if (!File_Exists(path)) {
        return false;
    }
    if (File_Is_Read_Only(path) || Office_Lock_File_Exists(path)) {
        return true;
    }
    const Descriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (file.Fd < 0) {
        return true;
    }
    return Held_By_Lock(file.Fd);
}

std::vector<std::string_view> Split_Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
    return lines;
}

bool Same_File(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::vector<Folder_Entry> List_Folder(const std::string& folder, const std::string& pattern) {
    std::vector<Folder_Entry> entries;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return entries;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (::fnmatch(pattern.c_str(), entry->d_name, 0) != 0) {
            continue;
        }
        // An empty folder stands for the current one, so the name alone is its path.
        const std::string full =
            folder.empty() ? std::string(name) : folder + Path_Separator + entry->d_name;
        entries.push_back({std::string(name), Folder_Exists(full)});
    }
    ::closedir(listing);
    return entries;
}

std::string Current_Folder() {
    std::string buffer(PATH_MAX, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        throw Make_File_Error(".", errno);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::string Executable_Path() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length < 0) {
        throw Make_File_Error("/proc/self/exe", errno);
    }
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

std::string Read_Whole_File(const std::string& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Fd < 0) {
        throw Make_File_Error(path, errno);
    }
    std::string contents;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.Fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Make_File_Error(path, errno);
        }
        if (got == 0) {
            break;
        }
        contents.append(chunk, static_cast<std::size_t>(got));
    }
    return contents;
}

namespace {

bool Write_All(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Writes a temporary file beside path with the given mode, lets fill put the contents in, and
// renames it over path. fill gives false with errno set when it fails.
template <typename Fill>
void Replace_Whole(const std::string& path, mode_t mode, Fill fill) {
    if (File_Exists(path) && File_Is_Read_Only(path)) {
        throw Make_File_Error(path, EACCES);
    }
    std::string temporary = path + ".XXXXXX";
    const Descriptor file(::mkstemp(temporary.data()));
    if (file.Fd < 0) {
        throw Make_File_Error(path, errno);
    }
    if (::fchmod(file.Fd, mode) != 0 || !fill(file.Fd) || ::fsync(file.Fd) != 0 ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error_number = errno;
        ::unlink(temporary.c_str());
        throw Make_File_Error(path, error_number);
    }
}

}  // namespace

void Replace_File(const std::string& path, const std::string& contents) {
    // Keep the old file's permissions; a new file gets the usual ones.
    struct stat old_info {};
    mode_t mode = 0666;
    if (::stat(path.c_str(), &old_info) == 0) {
        mode = old_info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    Replace_Whole(path, mode,
                  [&](int fd) { return Write_All(fd, contents.data(), contents.size()); });
}

void Copy_File(const std::string& source, const std::string& target) {
    const Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (in.Fd < 0 || ::fstat(in.Fd, &info) != 0) {
        throw Make_File_Error(source, errno);
    }
    if (S_ISDIR(info.st_mode)) {
        throw Make_File_Error(source, EISDIR);
    }
    int read_error = 0;
    try {
        struct stat target_info {};
        const mode_t mode =
            (::stat(target.c_str(), &target_info) == 0 ? target_info.st_mode : info.st_mode) &
            07777;
        Replace_Whole(target, mode, [&](int fd) {
            char chunk[65536];
            for (;;) {
                const ssize_t got = ::read(in.Fd, chunk, sizeof chunk);
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                if (got < 0) {
                    read_error = errno;
                    return false;
                }
                if (got == 0) {
                    return true;
                }
                if (!Write_All(fd, chunk, static_cast<std::size_t>(got))) {
                    return false;
                }
            }
        });
    } catch (const File_Error&) {
        if (read_error != 0) {
            throw Make_File_Error(source, read_error);
        }
        throw;
    }
}

bool Delete_File(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

void Create_Folder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && Folder_Exists(path))) {
        throw Make_File_Error(path, errno);
    }
}

bool Is_Absolute_Path(const std::string& path) {
    return !path.empty() && path.front() == Path_Separator;
}

}  // namespace platform
