/*
 * Takes archive file names apart and makes or checks the short texts used as names. The three
 * parsers share Stem_Of, which drops the extension, and then count back from the end, so a name
 * may itself contain spaces. They do not check the layout: a short name gives empty or shortened
 * parts, not an error.
 */
#include "manager/core/Archive_Names.h"

#include <algorithm>
#include <cstdio>

namespace manager {
namespace {

// The name without folder and without its 4-character extension.
std::string_view Stem_Of(std::string_view file_name) {
    const std::size_t keep = file_name.size() > 4 ? file_name.size() - 4 : 0;
    std::string_view base = file_name;
    const auto cut = base.find_last_of("\\:/");
    if (cut != std::string_view::npos) {
        base.remove_prefix(cut + 1);
    }
    return base.substr(0, keep);
}

// Up to count characters from the 1-based position, which is taken as 1 when below it.
std::string Copy_From(std::string_view text, std::ptrdiff_t position, std::size_t count) {
    // Raised to 1 before the cast, since a negative number would turn into a huge index. A
    // 12-character stem puts the version at -2, so its first 4 characters are taken.
    const auto start = static_cast<std::size_t>(std::max<std::ptrdiff_t>(position, 1) - 1);
    if (start >= text.size()) {
        return {};
    }
    return std::string(text.substr(start, count));
}

}  // namespace

std::string Name_From_File(std::string_view file_name) {
    const std::string_view stem = Stem_Of(file_name);
    // The 16 characters are a space, 4 of version, a space and 10 of date. "Editor 1.10
    // 2021.03.04.exe" has a stem of 22, which leaves "Editor".
    return stem.size() > 16 ? std::string(stem.substr(0, stem.size() - 16)) : std::string();
}

std::string Ver_From_File(std::string_view file_name) {
    const std::string_view stem = Stem_Of(file_name);
    // For the same stem of 22 the position is 8, where "1.10" begins; the date begins at 13.
    return Copy_From(stem, static_cast<std::ptrdiff_t>(stem.size()) - 14, 4);
}

std::string Date_From_File(std::string_view file_name) {
    const std::string_view stem = Stem_Of(file_name);
    return Copy_From(stem, static_cast<std::ptrdiff_t>(stem.size()) - 9, 10);
}

std::string Cut_Extension(std::string_view file_name) {
    const auto dot = file_name.find('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    return std::string(file_name.substr(0, dot));
}

bool Is_Bare_Name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

bool Is_Listed(const std::vector<std::string>& items, std::string_view text) {
    return std::find(items.begin(), items.end(), text) != items.end();
}

std::string Recovery_Stamp(const platform::Local_Date_Time& moment) {
    char stamp[64];
    // Leading zeros make the order of the texts the order in time, and hyphens stand in the time
    // because Windows file names cannot hold a colon.
    std::snprintf(stamp, sizeof stamp, "%04d.%02d.%02d %02d-%02d-%02d", moment.Year, moment.Month,
                  moment.Day, moment.Hour, moment.Minute, moment.Second);
    return stamp;
}

}  // namespace manager
