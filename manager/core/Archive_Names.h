#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

namespace manager {

// "yyyy.mm.dd hh-mm-ss", the name of a recovery point made at that moment.
std::string Recovery_Stamp(const platform::Local_Date_Time& moment);

// Parts of an archived executable's file name "Name Ver Date.exe", cut by character counts from
// its end: the version is 4 characters, the date 10, the extension 4.
std::string Name_From_File(std::string_view file_name);
std::string Ver_From_File(std::string_view file_name);
std::string Date_From_File(std::string_view file_name);

// The file name before its first "."; empty when it has none.
std::string Cut_Extension(std::string_view file_name);

// A name that stays inside its folder: not empty, no separator, not "." or "..".
bool Is_Bare_Name(std::string_view name);

// The text is one of the items (exact, case-sensitive): a version or date chosen from a listing.
bool Is_Listed(const std::vector<std::string>& items, std::string_view text);

}  // namespace manager
