/*
 * Implements file and folder operations on the Win32 wide-character API, taking and returning
 * UTF-8 paths. Reads go through one opening routine that accepts only disk files. Replacement_File
 * writes to a temporary file beside the target, and Commit flushes it, closes it and moves it over
 * the target, so the old contents stay in place until the new ones are complete; without a
 * successful Commit the destructor deletes the temporary. Most failures throw a File_Error naming
 * the path, while the query functions answer with false, -1 or an empty list.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/File_Error.h"
#include "platform/System_Listing.h"
#include "platform/Temporary_Files.h"
#include "platform/windows/Handle.h"
#include "platform/windows/Wide.h"
#include "platform/windows/Windows_Error.h"
#include "text/Text.h"

namespace platform {
namespace {

// Closes a folder search when it goes out of scope.
class Search {
  public:
    // FindFirstFileW already fills found with the first entry, so a caller uses that before asking
    // for the next.
    Search(const std::string& pattern, WIN32_FIND_DATAW& found)
        : Value(::FindFirstFileW(Wide(pattern).c_str(), &found)) {}
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    ~Search() {
        if (Value != INVALID_HANDLE_VALUE) {
            ::FindClose(Value);
        }
    }
    HANDLE Value;
};

constexpr DWORD Share_All = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool Is_Separator(char c) {
    return c == '\\' || c == '/';
}

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    // Nothing is added after a colon: "C:" names the current folder of that drive, and "C:\" would
    // be its root.
    if (!path.empty() && !Is_Separator(path.back()) && path.back() != ':') {
        path += Path_Separator;
    }
    path += name;
    return path;
}

DWORD Attributes(const std::string& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(Wide(path).c_str());
}

// Opens path for reading, shared with every other reader and writer, and refuses what is no
// file on a disk (a folder, a pipe, a device).
HANDLE Open_Regular(const std::string& path) {
    const DWORD attributes = Attributes(path);
    // Tested first because CreateFileW refuses a folder with a plain access error, which would
    // hide the real cause.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw Make_File_Error(path, EISDIR);
    }
    Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, Share_All, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        throw Make_Windows_File_Error(path, ::GetLastError());
    }
    if (::GetFileType(file.Value) != FILE_TYPE_DISK) {
        throw File_Error(path, "not a regular file");
    }
    // The caller owns the returned handle; on the throwing paths above it stays with file.
    return file.Release();
}

// The volume that holds path is mounted read-only (a write-protected stick, a CD).
bool On_Read_Only_Volume(const std::string& path) {
    wchar_t root[MAX_PATH + 1] = {};
    DWORD flags = 0;
    return ::GetVolumePathNameW(Wide(path).c_str(), root, MAX_PATH + 1) &&
           ::GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
           (flags & FILE_READ_ONLY_VOLUME) != 0;
}

bool Write_All(HANDLE file, const char* data, std::size_t size) {
    while (size > 0) {
        // WriteFile takes a 32-bit count, so large data goes out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three calls. On failure the caller reads GetLastError, so nothing may
        // come between.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(file, data, chunk, &put, nullptr)) {
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

// Reads up to size bytes; 0 at the end of the file. Throws File_Error naming path.
std::size_t Read_Some(HANDLE file, char* data, std::size_t size, const std::string& path) {
    DWORD got = 0;
    if (!::ReadFile(file, data, static_cast<DWORD>(size), &got, nullptr)) {
        throw Make_Windows_File_Error(path, ::GetLastError());
    }
    return got;
}

std::string Random_Suffix() {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937 generator{std::random_device{}() ^
                                               static_cast<unsigned>(::GetCurrentProcessId())};
    // The bounds are inclusive. The array has 36 characters and a terminating zero, so sizeof is
    // 37 and the last valid index is 35.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += Letters[pick(generator)];
    }
    return suffix;
}

// Moves the new file over the old one. A file that is running or mapped (an executable in use
// elsewhere) refuses to be replaced but may be renamed: it is moved aside first, and removed
// when nothing holds it any more.
DWORD Move_Into_Place(const std::string& source_path, const std::string& target_path) {
    constexpr DWORD Replace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    const std::wstring source = Wide(source_path);
    const std::wstring target = Wide(target_path);
    if (::MoveFileExW(source.c_str(), target.c_str(), Replace)) {
        return ERROR_SUCCESS;
    }
    const DWORD refused = ::GetLastError();
    // Only these two errors can mean that the target is in use; for others, moving it aside would
    // not help.
    if (refused != ERROR_ACCESS_DENIED && refused != ERROR_SHARING_VIOLATION) {
        return refused;
    }
    // The new name is in the same folder, so this is a plain rename on one volume, such as
    // "tool.exe" to "tool.exe.k3x9qa.old".
    const std::wstring aside = Wide(target_path + "." + Random_Suffix() + ".old");
    if (!::MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
        // The first error is returned, as it tells why the replacement itself was refused.
        return refused;
    }
    // For a moment no file has the target's name. If this second move fails, the old file is
    // renamed back, and the error is saved first because that rename may overwrite it.
    if (!::MoveFileExW(source.c_str(), target.c_str(), Replace)) {
        const DWORD failed = ::GetLastError();
        ::MoveFileExW(aside.c_str(), target.c_str(), Replace);
        return failed;
    }
    // A file that is still running cannot be deleted yet, so Windows is asked to do it at the next
    // start. A failure here does not undo the replacement.
    if (!::DeleteFileW(aside.c_str())) {
        ::MoveFileExW(aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
    return ERROR_SUCCESS;
}

}  // namespace

std::string Native_Path(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::string Actual_Path(const std::string& path) {
    return path;  // the file system matches names without regard to case itself
}

bool File_Exists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Folder_Exists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::int64_t File_Size(const std::string& path) {
    // Read from the folder entry: a file held open without sharing has its size too.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A missing file, a folder and an empty path all give -1, which keeps them apart from an empty
    // file's 0.
    if (path.empty() || !::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return -1;
    }
    // The size comes in two 32-bit halves: high 1 and low 5 give 4294967301. The high half is
    // widened before the shift, which would otherwise exceed its width.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                     data.nFileSizeLow);
}

bool File_Is_Read_Only(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The order of the tests matters. A read-only volume or file also makes the write open below fail,
// and would be reported as Held if it were not recognised first.
File_Hold Why_File_Is_Held(const std::string& path) {
    if (!File_Exists(path)) {
        return File_Hold::None;
    }
    if (On_Read_Only_Volume(path)) {
        return File_Hold::Read_Only_Volume;
    }
    if (File_Is_Read_Only(path)) {
        return File_Hold::Read_Only_File;
    }
    // Another program that holds the file without sharing it makes this open fail.
    const Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Apart from write protection, every failure to open counts as Held, missing access rights
    // included.
    if (!file.Valid()) {
        return ::GetLastError() == ERROR_WRITE_PROTECT ? File_Hold::Read_Only_Volume
                                                       : File_Hold::Held;
    }
    // Reached only when the file could be opened for writing; a lock file beside it then still
    // shows that it is being edited.
    return File_Exists(Office_Lock_File_Path(path)) ? File_Hold::Lock_File : File_Hold::None;
}

// An empty folder name means the current one. A folder that cannot be searched gives an empty
// list, just like one without matches, and the order is whatever the file system delivers.
std::vector<Folder_Entry> System_Listing(const std::string& folder, const std::string& pattern) {
    std::vector<Folder_Entry> entries;
    WIN32_FIND_DATAW found{};
    // Every entry, matched here: the system's own matching also takes 8.3 short names.
    const Search search(Join(folder.empty() ? "." : folder, "*"), found);
    if (search.Value == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        const std::string name = Utf8(found.cFileName);
        if (name == "." || name == ".." || !text::Matches_Wildcard(pattern, name)) {
            continue;
        }
        entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (::FindNextFileW(search.Value, &found));
    return entries;
}

bool Same_File(const std::string& a, const std::string& b) {
    const auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        // Access 0 asks for attributes only, so it works without the right to read the contents,
        // and FILE_FLAG_BACKUP_SEMANTICS lets folders be opened too.
        const Handle file(::CreateFileW(Wide(path).c_str(), 0, Share_All, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return file.Valid() && ::GetFileInformationByHandle(file.Value, &info) != 0;
    };
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    // Volume serial number and file index together identify a file, so two hard links to it
    // compare equal. If either path cannot be opened, the answer is false.
    return identify(a, first) && identify(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

bool Same_Path(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    const auto full = [](const std::string& path) {
        const std::wstring wide = Wide(path);
        // With a size of 0 the call returns the length including the terminator, later without it:
        // "C:\a" gives 5, then 4. So written < length means success, and anything else falls back
        // to the path as given.
        const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
        std::wstring buffer(length, L'\0');
        const DWORD written = ::GetFullPathNameW(wide.c_str(), length, buffer.data(), nullptr);
        buffer.resize(written < length ? written : 0);
        return buffer.empty() ? path : Utf8(buffer);
    };
    // Identity is tried first, since it sees through links and different spellings. The full names
    // decide when that fails, for instance for a file that does not exist yet.
    return Same_File(a, b) || text::Same_Ignoring_Case(full(a), full(b));
}

std::string Current_Folder() {
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(length, L'\0');
    const DWORD written = ::GetCurrentDirectoryW(length, buffer.data());
    // A result not below length means that the folder changed to a longer one between the two
    // calls.
    if (written == 0 || written >= length) {
        throw Make_Windows_File_Error(".", ::GetLastError());
    }
    buffer.resize(written);
    return Utf8(buffer);
}

std::string Executable_Path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            throw Make_Windows_File_Error("the program's own file", ::GetLastError());
        }
        // GetModuleFileNameW does not tell the size it needs. It fills the buffer completely when
        // the path is cut off, so only a smaller length proves that it is whole; otherwise the
        // buffer doubles, from 260 to 520 and so on.
        if (length < buffer.size()) {
            buffer.resize(length);
            return Utf8(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string Read_Whole_File(const std::string& path) {
    const Handle file(Open_Regular(path));
    std::string contents;
    char chunk[65536];
    while (const std::size_t got = Read_Some(file.Value, chunk, sizeof chunk, path)) {
        contents.append(chunk, got);
    }
    return contents;
}

// Ownership moves from the Windows handle to the descriptor and then to the stream. Each failure
// closes only the present owner, and in the end the caller closes the stream with fclose, which
// closes all three.
std::FILE* Open_Regular_File(const std::string& path) {
    Handle file(Open_Regular(path));
    const int fd =
        ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file.Value), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        throw Make_File_Error(path, errno);
    }
    file.Release();  // the descriptor owns it now
    std::FILE* stream = ::_fdopen(fd, "rb");
    if (stream == nullptr) {
        // Saved before _close, which may change errno.
        const int error_number = errno;
        ::_close(fd);
        throw Make_File_Error(path, error_number);
    }
    return stream;
}

Replacement_File::Replacement_File(std::string path, const std::string& /*mode_source*/)
    : Path_(std::move(path)), Target_(Path_) {
    // A new file takes the folder's permissions, as every file made on Windows does.
    if (Folder_Exists(Target_)) {
        throw Make_File_Error(Path_, EISDIR);
    }
    if (File_Is_Read_Only(Target_)) {
        throw Make_File_Error(Path_, EACCES);
    }
    for (int attempt = 0;; ++attempt) {
        // Being in the target's folder keeps the temporary on the same volume, so Commit can
        // rename it instead of copying.
        Temporary_ = Target_ + ".part-" + Random_Suffix();
        // CREATE_NEW fails if the name is taken, so an existing file is never overwritten. Others
        // may read or delete the file meanwhile, but not write to it.
        const HANDLE file = ::CreateFileW(Wide(Temporary_).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            Handle_ = reinterpret_cast<std::intptr_t>(file);
            Ticket_ = Register_Temporary(Temporary_);
            return;
        }
        const DWORD error = ::GetLastError();
        // Only a name collision is worth another suffix. Attempts run from 0 to 100, so the 101st
        // collision is reported.
        if (error != ERROR_FILE_EXISTS || attempt == 100) {
            throw Make_Windows_File_Error(Path_, error);
        }
    }
}

Replacement_File::~Replacement_File() {
    if (Handle_ != -1) {
        ::CloseHandle(reinterpret_cast<HANDLE>(Handle_));
    }
    // After a successful Commit the temporary name no longer exists, as the file now has the
    // target's name.
    if (!Committed_) {
        ::DeleteFileW(Wide(Temporary_).c_str());
    }
    Unregister_Temporary(Ticket_);
}

void Replacement_File::Write(std::string_view bytes) {
    if (!Write_All(reinterpret_cast<HANDLE>(Handle_), bytes.data(), bytes.size())) {
        throw Make_Windows_File_Error(Path_, ::GetLastError());
    }
}

void Replacement_File::Write_At(std::int64_t offset, std::string_view bytes) {
    const HANDLE file = reinterpret_cast<HANDLE>(Handle_);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        OVERLAPPED at{};
        // The 64-bit offset is split into two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFU);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
        DWORD written = 0;
        const auto step = static_cast<DWORD>(std::min<std::size_t>(left, 1U << 30));
        // A write of nothing counts as a failure, since the loop would otherwise never end.
        if (!::WriteFile(file, data, step, &written, &at) || written == 0) {
            throw Make_Windows_File_Error(Path_, ::GetLastError());
        }
        data += written;
        left -= written;
        offset += written;
    }
    // A write at an offset moves the file pointer of a synchronous handle: back to the end.
    LARGE_INTEGER none{};
    if (!::SetFilePointerEx(file, none, nullptr, FILE_END)) {
        throw Make_Windows_File_Error(Path_, ::GetLastError());
    }
}

// A failed Commit leaves the temporary file and its registration in place, so it can be called
// again, or the destructor cleans up. All writing must come before the first call, which gives up
// the handle.
void Replacement_File::Commit() {
    // After a Commit that failed, the file is opened again to flush it.
    const HANDLE file = Handle_ != -1
                            ? reinterpret_cast<HANDLE>(Handle_)
                            : ::CreateFileW(Wide(Temporary_).c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Cleared before anything can throw, so the destructor does not close the same handle twice.
    Handle_ = -1;
    if (file == INVALID_HANDLE_VALUE) {
        throw Make_Windows_File_Error(Path_, ::GetLastError());
    }
    // Flushed before the move, so the target's name does not come to stand for data that is not
    // yet on the disk.
    if (!::FlushFileBuffers(file)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        throw Make_Windows_File_Error(Path_, error);
    }
    ::CloseHandle(file);
    if (const DWORD error = Move_Into_Place(Temporary_, Target_); error != ERROR_SUCCESS) {
        throw Make_Windows_File_Error(Path_, error);
    }
    Committed_ = true;
    Unregister_Temporary(Ticket_);
    Ticket_ = -1;
}

void Copy_File(const std::string& source, const std::string& target) {
    // The source is opened first, so a missing or unreadable one throws before anything is created
    // beside the target. A read or write that fails later destroys out uncommitted, and the old
    // target remains.
    const Handle in(Open_Regular(source));
    Replacement_File out(target, source);
    out.Remove_Leftovers();
    char chunk[65536];
    while (const std::size_t got = Read_Some(in.Value, chunk, sizeof chunk, source)) {
        out.Write(std::string_view(chunk, got));
    }
    out.Commit();
}

Outcome Delete_File(const std::string& path) {
    if (!::DeleteFileW(Wide(path).c_str())) {
        return Outcome::Failed(Windows_Reason(::GetLastError()));
    }
    return {};
}

// An existing folder is a success. Only the last part of the path is created; a missing parent
// makes it throw.
void Create_Folder(const std::string& path) {
    if (Folder_Exists(path)) {
        return;
    }
    if (!::CreateDirectoryW(Wide(path).c_str(), nullptr)) {
        const DWORD error = ::GetLastError();
        // Another program may have created the folder since the first test, which is fine. A file
        // of that name gives the same error but is no folder, so it throws.
        if (!(error == ERROR_ALREADY_EXISTS && Folder_Exists(path))) {
            throw Make_Windows_File_Error(path, error);
        }
    }
}

bool Is_Absolute_Path(const std::string& path) {
    // "C:\...", "\\server\share\..." and "\..." (the root of the current drive).
    const bool drive = path.size() >= 3 && path[1] == ':' && Is_Separator(path[2]);
    // "C:name" is not absolute, because it depends on the current folder of drive C.
    return drive || (!path.empty() && Is_Separator(path.front()));
}

void Report_Writes_Past_Size_Limit() {
    // Windows has no file size limit signal; a failed write is reported as it is.
}

}  // namespace platform
