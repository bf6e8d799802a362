/*
 * Reads and writes the numbered entries of a recovery point's list. A listing takes its length
 * from Checked_Count, reads the sections File_1 up to that number and keeps the entries in which
 * Find_Entry_Fault finds nothing wrong. Write_File_Entry writes the same sections, but leaves the
 * count and the saving to its caller.
 */
#include "manager/core/Point_List.h"

#include "manager/core/Archive_Names.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace manager {

std::int32_t Checked_Count(const platform::Profile_File& list, const text::Problem& who,
                           text::Problems& problems) {
    const auto count = text::Text_To_Count(list.Read_String("Recovery", "Countner", ""));
    if (!count || *count <= 0) {
        return 0;
    }
    // Entries are the sections beside [Recovery], which holds the count.
    if (*count >= static_cast<std::int64_t>(list.Section_Count())) {
        // With [Recovery], File_1 and File_2 the file has three sections: a count of 2 passes, a
        // count of 3 is reported.
        problems.push_back(
            text::Problem("MNG_MSG_Bad_Count", {who, list.Path(), std::to_string(*count)}));
        return 0;
    }
    return static_cast<std::int32_t>(*count);
}

std::optional<Entry_Fault> Find_Entry_Fault(const App_History_Record& file) {
    if (!Is_Bare_Name(file.Name)) {
        return Entry_Fault::Name_Not_Bare;
    }
    if (!platform::Is_Absolute_Path(file.Dir)) {
        return Entry_Fault::Folder_Not_Absolute;
    }
    return std::nullopt;
}

void Write_File_Entry(platform::Profile_File& list, std::int32_t number,
                      const App_History_Record& file) {
    const std::string section = "File_" + std::to_string(number);
    list.Write_Path(section, "Dir", file.Dir);
    list.Write_Path(section, "Name", file.Name);
    // A missing key reads back as "" in List_Point_Files, so an empty date or version needs no
    // line.
    if (!file.Date.empty()) {
        list.Write_String(section, "Date", file.Date);
    }
    if (!file.Ver.empty()) {
        list.Write_String(section, "Ver", file.Ver);
    }
}

Point_Files List_Point_Files(const std::string& rec_dir, const std::string& point,
                             const text::Problem& who) {
    Point_Files listing;
    const platform::Profile_File list(rec_dir + point + Separator + Point_List_Name);
    // Listed keeps the checked count even when entries are skipped: with three entries and one
    // refused, Listed is 3 and Files holds two.
    listing.Listed = Checked_Count(list, who, listing.Problems);
    for (std::int32_t n = 1; n <= listing.Listed; ++n) {
        const std::string section = "File_" + std::to_string(n);
        // The values follow the field order of App_History_Record, Ver before Date; swapped
        // strings would still compile.
        App_History_Record file{
            list.Read_Path(section, "Dir", ""), list.Read_Path(section, "Name", ""),
            list.Read_String(section, "Ver", ""), list.Read_String(section, "Date", "")};
        if (const auto fault = Find_Entry_Fault(file)) {
            const bool bare = *fault == Entry_Fault::Name_Not_Bare;
            listing.Problems.push_back(text::Problem(
                bare ? "MNG_MSG_List_Entry_Not_Bare" : "MNG_MSG_List_Entry_Not_Absolute",
                {who, list.Path(), section, bare ? file.Name : file.Dir}));
            continue;
        }
        listing.Files.push_back(std::move(file));
    }
    return listing;
}

std::string Point_File_Line(const App_History_Record& file) {
    std::string line = file.Name;
    if (!file.Ver.empty()) {
        line += " Version : " + file.Ver;
    }
    if (!file.Date.empty()) {
        line += " Date : " + file.Date;
    }
    return line;
}

}  // namespace manager
