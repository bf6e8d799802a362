#pragma once

#include <string>

namespace platform {

// One entry of a folder listing.
struct Folder_Entry {
    std::string Name;
    bool Is_Folder = false;
};

}  // namespace platform
