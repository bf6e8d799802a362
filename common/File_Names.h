#pragma once

#include <string>
#include <string_view>

namespace common {

// The file name without everything from its last "." on.
std::string Strip_Extension(std::string_view name);

// What follows the path's last separator: the file's name; the whole path without one.
std::string File_Name(std::string_view path);

// Splits path at its last separator into Split_Folder and Split_Name; false when it has none.
struct Path_Split {
    bool Split_Path(std::string_view path);
    std::string Split_Folder;
    std::string Split_Name;
};

}  // namespace common
