/*
 * Does the file work on POSIX systems: finding, testing, listing, reading, replacing and deleting.
 * A path to be read, tested or replaced first goes through Actual_Path, which looks for another
 * spelling in upper and lower case when the exact one is missing. Reading goes through
 * Open_Regular, which turns away pipes and devices. Writing goes through Replacement_File: the
 * constructor makes a locked temporary file beside the target, Write or Write_At fills it, and
 * Commit flushes it and renames it over the target. Without a completed Commit the destructor
 * removes it.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string_view>

#include "platform/File_Error.h"
#include "platform/System_Listing.h"
#include "platform/Temporary_Files.h"
#include "text/Text.h"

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

// Closes a folder listing when it goes out of scope.
class Listing {
  public:
    explicit Listing(const std::string& folder) : Dir(::opendir(folder.c_str())) {}
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() {
        if (Dir != nullptr) {
            ::closedir(Dir);
        }
    }
    DIR* Dir;
};

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != Path_Separator) {
        path += Path_Separator;
    }
    path += name;
    return path;
}

bool Entry_Exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is missing still counts as an entry.
    return ::lstat(path.c_str(), &info) == 0;
}

// The first entry of folder whose name equals name without regard to case.
std::optional<std::string> Find_Ignoring_Case(const std::string& folder, std::string_view name) {
    const Listing listing(folder.empty() ? "." : folder);
    if (listing.Dir == nullptr) {
        return std::nullopt;
    }
    // readdir promises no order, so when several names differ only in case, the system's order
    // decides which one is found.
    while (const dirent* entry = ::readdir(listing.Dir)) {
        if (text::Same_Ignoring_Case(entry->d_name, name)) {
            return std::string(entry->d_name);
        }
    }
    return std::nullopt;
}

// Opens path for reading without blocking on a pipe, and refuses what is no regular file.
int Open_Regular(const std::string& path) {
    // O_NONBLOCK lets the open of a pipe without a writer return at once; it is taken off again
    // below for the regular file that is kept.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw Make_File_Error(path, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error_number = errno;
        ::close(fd);
        throw Make_File_Error(path, error_number);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (S_ISDIR(info.st_mode)) {
            throw Make_File_Error(path, EISDIR);
        }
        throw File_Error(path, "not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool Held_By_Lock(int fd) {
    // A whole-file flock() or a POSIX record lock of another process both count.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return true;
    }
    ::flock(fd, LOCK_UN);
    struct flock probe {};
    // F_GETLK asks about a write lock without taking it, and sets l_type to F_UNLCK when nothing
    // stands in the way.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
        return true;
    }
    return false;
}

bool On_Read_Only_Volume(const std::string& path) {
    struct statvfs volume {};
    return ::statvfs(path.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
}

// The file a path names at last: links followed, also to a target that does not exist yet.
std::string Link_Target(std::string path) {
    // At most 40 links are followed, so links that point at each other in a circle still end the
    // loop.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return path;
        }
        target.resize(static_cast<std::size_t>(length));
        // A relative target counts from the link's own folder: /a/b linked to c becomes /a/c.
        if (!Is_Absolute_Path(target)) {
            const auto slash = path.rfind(Path_Separator);
            target =
                (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
        path = std::move(target);
    }
    return path;
}

// write may take fewer bytes than asked, so the rest is offered again; after false, errno holds
// the reason.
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

}  // namespace

std::string Native_Path(std::string path) {
    return path;
}

std::string Actual_Path(const std::string& path) {
    // The exact spelling is tried first, so folders are searched only when the path does not exist
    // as given.
    if (path.empty() || Entry_Exists(path)) {
        return path;
    }
    // resolved grows by one name at a time: for /Home/a.TXT it starts as /, and may become /home
    // and then /home/a.txt.
    std::string resolved = Is_Absolute_Path(path) ? std::string(1, Path_Separator) : std::string();
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find(Path_Separator, start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string_view name = std::string_view(path).substr(start, end - start);
        start = end + 1;
        if (name.empty()) {
            continue;
        }
        std::string candidate = Join(resolved, name);
        if (name != "." && name != ".." && !Entry_Exists(candidate)) {
            const auto match = Find_Ignoring_Case(resolved, name);
            if (!match) {
                // One name without a match gives up the whole search, and the path comes back as
                // it was given.
                return path;  // missing in any spelling
            }
            candidate = Join(resolved, *match);
        }
        resolved = std::move(candidate);
    }
    // The loop drops a closing separator, so it is put back here.
    if (path.back() == Path_Separator && resolved.back() != Path_Separator) {
        resolved += Path_Separator;
    }
    return resolved;
}

bool File_Exists(const std::string& path) {
    struct stat info {};
    // What is not a folder counts, so a pipe or a device does too; a link is judged by its target.
    return !path.empty() && ::stat(Actual_Path(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool Folder_Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(Actual_Path(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::int64_t File_Size(const std::string& path) {
    struct stat info {};
    if (::stat(Actual_Path(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return -1;
    }
    return static_cast<std::int64_t>(info.st_size);
}

bool File_Is_Read_Only(const std::string& path) {
    const std::string actual = Actual_Path(path);
    struct stat info {};
    if (::stat(actual.c_str(), &info) != 0) {
        return false;
    }
    // The permission bits decide, not access(): the superuser may write anything.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::access(actual.c_str(), W_OK) != 0;
}

File_Hold Why_File_Is_Held(const std::string& path) {
    if (!File_Exists(path)) {
        return File_Hold::None;
    }
    const std::string actual = Actual_Path(path);
    // The tests go from the volume to the file to its holder, so a file on a read-only volume is
    // reported as that and not by its own mode.
    if (On_Read_Only_Volume(actual)) {
        return File_Hold::Read_Only_Volume;
    }
    if (File_Is_Read_Only(actual)) {
        return File_Hold::Read_Only_File;
    }
    const Descriptor file(::open(actual.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (file.Fd < 0) {
        return errno == EROFS ? File_Hold::Read_Only_Volume : File_Hold::Held;
    }
    if (Held_By_Lock(file.Fd)) {
        return File_Hold::Held;
    }
    return File_Exists(Office_Lock_File_Path(actual)) ? File_Hold::Lock_File : File_Hold::None;
}

// Device and inode together identify a file; the same inode number may occur on another volume
// too.
bool Same_File(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(Actual_Path(a).c_str(), &first) == 0 &&
           ::stat(Actual_Path(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

namespace {

// The absolute path with the links of its folder resolved; the name itself stays as given.
std::string Resolved_Path(const std::string& given) {
    const std::string path =
        Is_Absolute_Path(given) ? Actual_Path(given) : Current_Folder() + "/" + Actual_Path(given);
    // The path is absolute here, so a slash is found; for /a.txt the cut is 0 and the folder is
    // "/" instead of an empty string.
    const auto cut = path.rfind('/');
    const std::string folder = cut == 0 ? "/" : path.substr(0, cut);
    char resolved[PATH_MAX];
    // realpath needs a folder that exists; without one the unresolved path is used for the
    // comparison.
    if (::realpath(folder.c_str(), resolved) == nullptr) {
        return path;
    }
    return Join(resolved, std::string_view(path).substr(cut + 1));
}

}  // namespace

bool Same_Path(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    // Same_File needs both files to exist; comparing the resolved paths also covers a file that is
    // still to be made.
    return Same_File(a, b) || Resolved_Path(a) == Resolved_Path(b);
}

std::vector<Folder_Entry> System_Listing(const std::string& folder, const std::string& pattern) {
    std::vector<Folder_Entry> entries;
    const std::string actual = Actual_Path(folder);
    const Listing listing(actual.empty() ? "." : actual);
    if (listing.Dir == nullptr) {
        return entries;
    }
    while (const dirent* entry = ::readdir(listing.Dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !text::Matches_Wildcard(pattern, name)) {
            continue;
        }
        // An empty folder stands for the current one, so the name alone is its path.
        const std::string full = actual.empty() ? std::string(name) : Join(actual, name);
        struct stat info {};
        // stat follows links, so a link to a folder is listed as a folder, and a broken link as no
        // folder.
        const bool is_folder = ::stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        entries.push_back({std::string(name), is_folder});
    }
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
    const Descriptor file(Open_Regular(Actual_Path(path)));
    std::string contents;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.Fd, chunk, sizeof chunk);
        if (got < 0) {
            // A signal interrupted the read before any byte came, so it is asked again.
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

std::FILE* Open_Regular_File(const std::string& path) {
    const int fd = Open_Regular(Actual_Path(path));
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int error_number = errno;
        ::close(fd);
        throw Make_File_Error(path, error_number);
    }
    return file;
}

Replacement_File::Replacement_File(std::string path, const std::string& mode_source)
    : Path_(std::move(path)), Target_(Link_Target(Actual_Path(Path_))) {
    struct stat info {};
    // An existing target passes on its own mode, otherwise mode_source does; failing both, the
    // file gets 0666 less the umask, which for 022 is 0644.
    mode_t mode = 0666;
    if (::stat(Target_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            throw Make_File_Error(Path_, EISDIR);
        }
        // rename needs no write permission on the target itself, so without this test a read-only
        // file would be replaced.
        if (File_Is_Read_Only(Target_)) {
            throw Make_File_Error(Path_, EACCES);
        }
        mode = info.st_mode & 07777;
    } else if (!mode_source.empty() && ::stat(Actual_Path(mode_source).c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        // umask tells the old mask only by setting a new one, so it is put back at once; in
        // between it is 0 for the whole process.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        // The file lies beside the target because rename cannot cross file systems; the name is
        // built anew each round since mkstemp overwrites the X letters.
        Temporary_ = Target_ + ".part-XXXXXX";
        fd = ::mkstemp(Temporary_.data());
        if (fd < 0) {
            throw Make_File_Error(Path_, errno);
        }
        // Locked, through a descriptor of its own that stays open until the file is in place,
        // so the leftovers' clean-up of another run leaves it alone; one that took it in the
        // moment before the lock is noticed by its link count, and another name is tried.
        const int lock = ::open(Temporary_.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat made {};
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0 && ::fstat(lock, &made) == 0 &&
            made.st_nlink > 0) {
            Lock_Handle_ = lock;
            break;
        }
        if (lock >= 0) {
            ::close(lock);
        }
        ::close(fd);
        fd = -1;
        if (attempt == 10) {
            throw Make_File_Error(Path_, EAGAIN);
        }
    }
    Ticket_ = Register_Temporary(Temporary_);
    // mkstemp makes the file with mode 0600, so the intended mode is set here; fchmod is not
    // subject to the umask.
    if (::fchmod(fd, mode) != 0) {
        const int error_number = errno;
        ::close(fd);
        ::unlink(Temporary_.c_str());
        throw Make_File_Error(Path_, error_number);
    }
    Handle_ = fd;
}

Replacement_File::~Replacement_File() {
    if (Handle_ >= 0) {
        ::close(static_cast<int>(Handle_));
    }
    // An uncommitted file is removed before its lock is released, so the clean-up of another run
    // does not meet it unlocked.
    if (!Committed_) {
        ::unlink(Temporary_.c_str());
    }
    if (Lock_Handle_ >= 0) {
        ::close(static_cast<int>(Lock_Handle_));
    }
    Unregister_Temporary(Ticket_);
}

void Replacement_File::Write(std::string_view bytes) {
    if (!Write_All(static_cast<int>(Handle_), bytes.data(), bytes.size())) {
        throw Make_File_Error(Path_, errno);
    }
}

void Replacement_File::Write_At(std::int64_t offset, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // pwrite leaves the descriptor's own position alone, so a later Write goes on where the
        // last one stopped.
        const ssize_t written = ::pwrite(static_cast<int>(Handle_), data, left, offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 makes no progress and could repeat without end, so it is reported as EIO.
        if (written <= 0) {
            throw Make_File_Error(Path_, written < 0 ? errno : EIO);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
        offset += written;
    }
}

void Replacement_File::Commit() {
    // After a Commit that failed, the file is opened again to flush it.
    const int fd =
        Handle_ >= 0 ? static_cast<int>(Handle_) : ::open(Temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    // Cleared before anything can fail, so the destructor does not close the descriptor a second
    // time.
    Handle_ = -1;
    if (fd < 0) {
        throw Make_File_Error(Path_, errno);
    }
    // Flushed before the rename, so that after a crash the target's name does not lead to data
    // that never reached the disk.
    if (::fsync(fd) != 0) {
        const int error_number = errno;
        ::close(fd);
        throw Make_File_Error(Path_, error_number);
    }
    // Put in place while still locked, then closed.
    if (::rename(Temporary_.c_str(), Target_.c_str()) != 0) {
        const int error_number = errno;
        ::close(fd);
        throw Make_File_Error(Path_, error_number);
    }
    ::close(fd);  // its data are on the disk already (fsync)
    // The temporary name no longer belongs to this object, so the destructor must not unlink it.
    Committed_ = true;
    Unregister_Temporary(Ticket_);
    Ticket_ = -1;
}

void Copy_File(const std::string& source, const std::string& target) {
    // The source is opened before the replacement is made, so a missing source leaves no temporary
    // file beside the target.
    const Descriptor in(Open_Regular(Actual_Path(source)));
    Replacement_File out(target, source);
    // The new temporary file is already locked by its constructor, so this clean-up passes over
    // it.
    out.Remove_Leftovers();
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(in.Fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw Make_File_Error(source, errno);
        }
        if (got == 0) {
            break;
        }
        out.Write(std::string_view(chunk, static_cast<std::size_t>(got)));
    }
    out.Commit();
}

Outcome Delete_File(const std::string& path) {
    // unlink does not follow links: a link is removed and its target stays.
    if (::unlink(Actual_Path(path).c_str()) != 0) {
        return Outcome::Failed(System_Reason(errno));
    }
    return {};
}

void Create_Folder(const std::string& path) {
    if (Folder_Exists(path)) {
        return;
    }
    // Another process may make the folder between the test and mkdir; EEXIST with a folder there
    // counts as success.
    if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && Folder_Exists(path))) {
        throw Make_File_Error(path, errno);
    }
}

bool Is_Absolute_Path(const std::string& path) {
    return !path.empty() && path.front() == Path_Separator;
}

// With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of ending the
// program.
void Report_Writes_Past_Size_Limit() {
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
