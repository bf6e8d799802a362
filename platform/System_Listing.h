#pragma once

#include <string>
#include <vector>

#include "platform/Folder_Entry.h"

namespace platform {

// The entries of List_Folder in the order the system's listing gives them (one source per
// system); List_Folder puts them in order.
std::vector<Folder_Entry> System_Listing(const std::string& folder, const std::string& pattern);

}  // namespace platform
