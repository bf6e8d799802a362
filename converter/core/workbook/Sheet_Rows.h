#pragma once

#include <cstdint>

namespace converter {

// Rows of a workbook sheet, as spreadsheet programs read them: longer recordings go on to more
// sheets.
inline constexpr std::int64_t Max_Sheet_Rows = 1048576;

}  // namespace converter
