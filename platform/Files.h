#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Folder_Entry.h"
#include "platform/Outcome.h"

namespace platform {

// The separator that joins a folder and a name.
#ifdef _WIN32
inline constexpr char Path_Separator = '\\';
#else
inline constexpr char Path_Separator = '/';
#endif

// A path given by the user with the system's separators: on Windows "/" becomes "\\", which
// the suite's own path rules look for; elsewhere the path stays as it is.
std::string Native_Path(std::string path);

// File names match without regard to letter case, as on Windows: every function here that
// takes a path finds the file whose names equal it so, the exact spelling first.
std::string Actual_Path(const std::string& path);

// A file (anything that is not a folder) exists at path.
bool File_Exists(const std::string& path);

// A folder exists at path.
bool Folder_Exists(const std::string& path);

// Size in bytes of the file at path, or -1 when it is missing or a folder.
std::int64_t File_Size(const std::string& path);

// Why a file that exists cannot be replaced now.
enum class File_Hold {
    None,              // missing, or free to replace
    Read_Only_Volume,  // its volume is mounted read-only
    Read_Only_File,    // it has no write permission
    Held,              // another process holds it (a lock, or an open without sharing)
    Lock_File,         // only an office program's lock file beside it says it is open
};

// Why the file is held elsewhere, the first of these that holds: its volume is read-only, the
// file is read-only, another process holds it, an office program's lock file for it stands
// beside it (which a program that died leaves behind).
File_Hold Why_File_Is_Held(const std::string& path);

// The file is held elsewhere for any of those reasons.
inline bool File_Is_Open_Elsewhere(const std::string& path) {
    return Why_File_Is_Held(path) != File_Hold::None;
}

// The lock file an office program keeps beside a file it has open: ".~lock." + name + "#".
std::string Office_Lock_File_Path(const std::string& path);

// The file has no write permission for anyone (the read-only attribute of other systems).
bool File_Is_Read_Only(const std::string& path);

// Entries of folder whose names match the wildcard pattern ("*" and "?", without regard to
// case), in the order Windows lists an NTFS folder on every system (names compared without
// regard to case, ascending; see text::Less_Ignoring_Case), not in a file system's hash
// order; "." and ".." are left out. A missing folder gives an empty list.
std::vector<Folder_Entry> List_Folder(const std::string& folder, const std::string& pattern);

// Both paths name one existing file (the same file, or links to it).
bool Same_File(const std::string& a, const std::string& b);

// Both paths lead to one place: the same existing file, or the same absolute path once the
// links of their folders are resolved (letter case aside on Windows). Empty paths lead nowhere.
bool Same_Path(const std::string& a, const std::string& b);

// The process's current folder, without a trailing separator except at the root.
std::string Current_Folder();

// Full path of the running executable.
std::string Executable_Path();

// The whole contents of a file; throws File_Error when it cannot be read or is no regular
// file (a pipe or a device would block or never end).
std::string Read_Whole_File(const std::string& path);

// Opens a regular file for reading in binary; the caller closes it. Throws File_Error naming
// the file when it cannot be opened or is no regular file.
std::FILE* Open_Regular_File(const std::string& path);

// An open file, closed when it goes out of scope.
struct File_Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Open_File = std::unique_ptr<std::FILE, File_Closer>;

// A new version of a file, written to a temporary file beside it and put in its place only by
// Commit, so a failure at any point leaves the old file whole. Through a symbolic link the
// link's target is replaced and the link stays.
class Replacement_File {
  public:
    // A file that exists keeps its permissions; a new one takes those of mode_source when it
    // is given, else the usual ones. A read-only file is refused. Throws File_Error naming
    // path.
    explicit Replacement_File(std::string path, const std::string& mode_source = {});
    Replacement_File(const Replacement_File&) = delete;
    Replacement_File& operator=(const Replacement_File&) = delete;
    // Removes the temporary file unless the replacement was committed.
    ~Replacement_File();

    // Throws File_Error naming the file (a full disk, the file size limit).
    void Write(std::string_view bytes);
    // Overwrites bytes written before, from offset on (a header filled in once what follows it
    // is known); the next Write still goes to the end. Throws File_Error naming the file.
    void Write_At(std::int64_t offset, std::string_view bytes);
    // Flushes to the disk and renames over the file; throws File_Error naming the file.
    void Commit();

    const std::string& Path() const { return Path_; }

    // Removes what earlier replacements of the same file left when they were killed (their
    // temporary files that nobody holds any more); this one's own stays. A folder listing:
    // called by the writers of tables, whose leftovers are as large as a table.
    void Remove_Leftovers() const;

  private:
    std::string Path_;
    std::string Target_;
    std::string Temporary_;
    std::intptr_t Handle_ = -1;       // a descriptor, or a Windows file handle
    std::intptr_t Lock_Handle_ = -1;  // POSIX: the lock, on a descriptor of its own
    int Ticket_ = -1;                 // in the registry of temporaries a signal removes
    bool Committed_ = false;
};

// Replaces the file at path whole with contents (a Replacement_File), removing what earlier
// replacements of it left when they were killed. Throws File_Error naming path.
void Replace_File(const std::string& path, const std::string& contents);

// Copies source over target, replacing it whole (and removing what earlier replacements of it
// left when they were killed). A target that exists keeps its permissions
// (an installed program stays executable); a new one gets the source's. A read-only target is
// refused. Throws File_Error naming the file.
void Copy_File(const std::string& source, const std::string& target);

// Removes a file; a missing file counts as not removed.
Outcome Delete_File(const std::string& path);

// A name that no file or folder of folder (a path ending in a separator) takes: stem + ending,
// else stem + " 2" + ending, " 3", and so on.
std::string Free_Name(const std::string& folder, const std::string& stem,
                      const std::string& ending);

// Creates one folder level unless it exists. Throws File_Error naming the folder.
void Create_Folder(const std::string& path);

// An absolute path (one that plain concatenation must not prefix with a folder).
bool Is_Absolute_Path(const std::string& path);

// Writing past the file size limit then fails with an error that is reported, instead of
// ending the program. Each program calls this once at its start.
void Report_Writes_Past_Size_Limit();

}  // namespace platform
