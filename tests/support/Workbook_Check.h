#pragma once

#include <optional>
#include <string>

namespace converter {

// Reads a finished workbook back: the number (from 1) of the first sheet whose XML does not end
// as a sheet ends ("</worksheet>"), cut off by a write that failed unnoticed; nothing when every
// sheet is whole. A file that is no readable workbook gives 0. Throws platform::File_Error
// naming the file when it cannot be read.
std::optional<int> First_Cut_Sheet(const std::string& path);

}  // namespace converter
