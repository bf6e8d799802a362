/*
 * Builds listings, unused names, lock file paths and whole-file replacement on the
 * system-dependent functions of the same header. Nothing is kept between calls.
 */
#include "platform/Files.h"

#include <algorithm>

#include "platform/System_Listing.h"
#include "text/Text.h"

namespace platform {

std::vector<Folder_Entry> List_Folder(const std::string& folder, const std::string& pattern) {
    std::vector<Folder_Entry> entries = System_Listing(folder, pattern);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return text::Less_Ignoring_Case(a.Name, b.Name);
    });
    return entries;
}

std::string Free_Name(const std::string& folder, const std::string& stem,
                      const std::string& ending) {
    std::string name = stem + ending;
    // With "a.txt" and "a 2.txt" taken, the result is "a 3.txt", without the folder. Nothing
    // reserves the name.
    for (int n = 2; File_Exists(folder + name) || Folder_Exists(folder + name); ++n) {
        name = stem + " " + std::to_string(n) + ending;
    }
    return name;
}

std::string Office_Lock_File_Path(const std::string& path) {
    // "docs/a.ods" is cut after the separator, giving "docs/.~lock.a.ods#"; a bare name gets no
    // folder.
    const auto cut = path.find_last_of(Path_Separator == '\\' ? "\\/" : "/");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    return folder + ".~lock." + name + "#";
}

void Replace_File(const std::string& path, const std::string& contents) {
    Replacement_File file(path);
    // Leftovers go before the new contents need disk space.
    file.Remove_Leftovers();
    file.Write(contents);
    file.Commit();
}

}  // namespace platform
