/*
 * Cuts names and paths at their last dot or platform separator, returning copies independent of
 * the caller's text.
 */
#include "common/File_Names.h"

#include "platform/Files.h"

namespace common {

std::string Strip_Extension(std::string_view name) {
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string File_Name(std::string_view path) {
    const auto separator = path.rfind(platform::Path_Separator);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

// On false both members keep their earlier contents; a path ending in the separator succeeds with
// an empty Split_Name.
bool Path_Split::Split_Path(std::string_view path) {
    const auto separator = path.rfind(platform::Path_Separator);
    if (path.empty() || separator == std::string_view::npos) {
        return false;
    }
    Split_Folder = path.substr(0, separator);
    Split_Name = path.substr(separator + 1);
    return true;
}

}  // namespace common
