/*
 * Makes the workbook's number texts: the constructor divides each sample by Decimal_Scale and
 * keeps what Write_Shortest gives.
 */
#include "converter/core/Number_Texts.h"

#include <charconv>

namespace converter {

double Decimal_Scale(int decimals) {
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10.0;
    }
    return scale;
}

char* Write_Shortest(char* out, double value) {
    // Whole numbers (row numbers, whole seconds) as integers: "1000000", not "1e+06".
    constexpr double Whole_Limit = 1e15;
    // The range test comes first, as casting a double beyond the integer's range is undefined. 5.0
    // becomes "5"; 2.5 fails the round trip below and is written as a double.
    if (value > -Whole_Limit && value < Whole_Limit) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            return std::to_chars(out, out + 24, whole).ptr;
        }
    }
    return std::to_chars(out, out + 24, value).ptr;
}

Number_Texts::Number_Texts(int decimals)
    : Slots_(std::make_unique<unsigned char[]>(65536 * Slot_Size)) {
    const double scale = Decimal_Scale(decimals);
    char text[32];
    for (int sample = -32768; sample <= 32767; ++sample) {
        // With two decimals, sample -12345 gives "-123.45" and 500 gives "5".
        const auto length = static_cast<std::size_t>(Write_Shortest(text, sample / scale) - text);
        unsigned char* slot = &Slots_[static_cast<std::uint16_t>(sample) * Slot_Size];
        std::memcpy(slot, text, length);
        slot[Slot_Size - 1] = static_cast<unsigned char>(length);
    }
}

}  // namespace converter
