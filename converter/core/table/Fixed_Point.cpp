/*
 * Writes integers as exact decimal text without floating point. The digits are collected lowest
 * first and then copied out backwards, with the separator placed on the way.
 */
#include "converter/core/table/Fixed_Point.h"

#include <cstring>

namespace converter {

std::size_t Format_Fixed_Point(char* out, std::int32_t value, int decimals, char separator) {
    char digits[10];
    std::size_t count = 0;
    // Negated as unsigned, so the lowest 32-bit value gives 2147483648 without overflow; its ten
    // digits just fill the array.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    char* p = out;
    if (value < 0) {
        *p++ = '-';
    }
    const auto places = static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
    if (places == 0) {
        while (count > 0) {
            *p++ = digits[--count];
        }
        return static_cast<std::size_t>(p - out);
    }
    // 5 with three decimals has one digit, so two zeros go in front: "0.005".
    if (count <= places) {
        *p++ = '0';
        *p++ = separator;
        std::memset(p, '0', places - count);
        p += places - count;
        while (count > 0) {
            *p++ = digits[--count];
        }
        return static_cast<std::size_t>(p - out);
    }
    while (count > places) {
        *p++ = digits[--count];
    }
    *p++ = separator;
    while (count > 0) {
        *p++ = digits[--count];
    }
    return static_cast<std::size_t>(p - out);
}

std::string Fixed_Point_Text(std::int32_t value, int decimals, char separator) {
    // Sized for the longest text, then cut to the length written.
    std::string text(Fixed_Point_Size(decimals), '\0');
    text.resize(Format_Fixed_Point(text.data(), value, decimals, separator));
    return text;
}

}  // namespace converter
