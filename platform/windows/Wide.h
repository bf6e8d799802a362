#pragma once

#include <string>
#include <string_view>

namespace platform {

// Paths and other texts are UTF-8 inside the programs; the wide (UTF-16) functions of Windows
// take and give them here, so a name in any script works whatever the system's code page.
// Broken UTF-8 or UTF-16 becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace platform
