#pragma once

#include <cstdint>
#include <string>

namespace converter {

// Largest text Format_Fixed_Point writes for decimals d: sign, ten digits, "0", separator and
// the zeros in front of the digits.
constexpr std::size_t Fixed_Point_Size(int decimals) {
    return 13 + static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
}

// The value divided by 10 to the power decimals, written exactly: the value's digits with the
// separator placed decimals digits from the right and zeros inserted where the value has too
// few digits; the plain integer when decimals is 0 or less. Writes at most
// Fixed_Point_Size(decimals) characters to out and gives their number.
std::size_t Format_Fixed_Point(char* out, std::int32_t value, int decimals, char separator);

std::string Fixed_Point_Text(std::int32_t value, int decimals, char separator);

}  // namespace converter
