#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The separator that joins a folder and a name ("/" here, "\" on Windows).
inline constexpr char Path_Separator = '/';

// A regular file (or anything that is not a folder) exists at path.
bool File_Exists(const std::string& path);

// A folder exists at path.
bool Folder_Exists(const std::string& path);

// Size in bytes of the file at path, or -1 when it is missing or cannot be opened for reading.
std::int64_t File_Size(const std::string& path);

// The file exists and is held elsewhere: it cannot be opened for writing (read-only or
// refused), another process holds a lock on it, or an office program's lock file for it
// (".~lock." + name + "#") stands beside it.
bool File_Is_Open_Elsewhere(const std::string& path);

// The file has no write permission for anyone (the read-only attribute of other systems).
bool File_Is_Read_Only(const std::string& path);

struct Folder_Entry {
    std::string Name;
    bool Is_Folder = false;
};

// Entries of folder whose names match the wildcard pattern ("*" and "?"), in the order the
// system lists them; "." and ".." are left out. A missing folder gives an empty list.
std::vector<Folder_Entry> List_Folder(const std::string& folder, const std::string& pattern);

// Both paths name one existing file (the same file, or links to it).
bool Same_File(const std::string& a, const std::string& b);

// The process's current folder, without a trailing separator except at the root.
std::string Current_Folder();

// Full path of the running executable.
std::string Executable_Path();

// The whole contents of a file; throws File_Error when it cannot be read.
std::string Read_Whole_File(const std::string& path);

// The lines of a text, each ended by CR LF, LF or CR.
std::vector<std::string_view> Split_Lines(std::string_view text);

// Replaces the file at path whole with contents: written to a temporary file in the same
// folder, then renamed over it, so a failure leaves the old file as it was. A read-only
// target is refused. Throws File_Error naming path.
void Replace_File(const std::string& path, const std::string& contents);

// Copies source over target, replacing it whole (temporary file, then rename). A target that
// exists keeps its permissions (an installed program stays executable); a new one gets the
// source's. A read-only target is refused. Throws File_Error naming the file.
void Copy_File(const std::string& source, const std::string& target);

// Removes a file; false when it could not be removed (a missing file included).
bool Delete_File(const std::string& path);

// Creates one folder level unless it exists. Throws File_Error naming the folder.
void Create_Folder(const std::string& path);

// An absolute path (one that plain concatenation must not prefix with a folder).
bool Is_Absolute_Path(const std::string& path);

}  // namespace platform
