#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "manager/core/Manager_Records.h"
#include "platform/Profile_File.h"
#include "text/Problem.h"

namespace manager {

// The list of a recovery point's files, in the point's folder (and the register of points, in
// the recovery folder).
inline constexpr const char* Point_List_Name = "Recovery.ini";

// The "Countner" of a list; missing, not a number or not above 0 reads as 0. A count that the
// file's own sections cannot back marks a damaged file: 0, with a report naming who.
std::int32_t Checked_Count(const platform::Profile_File& list, const text::Problem& who,
                           text::Problems& problems);

// Why an entry of a point's list may not be used: it must name a file by its bare name in an
// absolute folder; anything else could write outside the application's files.
enum class Entry_Fault { Name_Not_Bare, Folder_Not_Absolute };
std::optional<Entry_Fault> Find_Entry_Fault(const App_History_Record& file);

// Entry number of the list ("File_N"): the file's folder, name, date and version.
void Write_File_Entry(platform::Profile_File& list, std::int32_t number,
                      const App_History_Record& file);

// The files a recovery point holds, as its list names them.
struct Point_Files {
    std::vector<App_History_Record> Files;  // usable entries, in list order
    std::int32_t Listed = 0;                // "Countner" as checked (0 for a damaged or empty list)
    text::Problems Problems;                // entries skipped, a damaged list
};

// The files of the point (its folder name) of a slot whose recovery folder is rec_dir; who
// names the slot in the problems. Entries that may not be used are skipped and reported.
Point_Files List_Point_Files(const std::string& rec_dir, const std::string& point,
                             const text::Problem& who);

// An entry as the lists show it: "Name Version : V Date : D", without what it lacks.
std::string Point_File_Line(const App_History_Record& file);

}  // namespace manager
