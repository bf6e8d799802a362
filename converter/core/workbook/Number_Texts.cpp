#include "converter/core/workbook/Number_Texts.h"

#include <charconv>
#include <string>

namespace converter {

double Decimal_Scale(int decimals) {
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10.0;
    }
    return scale;
}

double Decimal_Value(std::int64_t raw, int decimals) {
    if (decimals <= Number_Cells::Max_Decimals) {
        // Both exact: the quotient is rounded once, to the nearest.
        return static_cast<double>(raw) / Decimal_Scale(decimals);
    }
    // "146e-28", read back as the nearest double.
    char text[48];
    char* end = std::to_chars(text, text + 24, raw).ptr;
    *end++ = 'e';
    *end++ = '-';
    end = std::to_chars(end, text + sizeof text, decimals).ptr;
    double value = 0.0;
    std::from_chars(text, end, value);
    return value;
}

char* Write_Shortest(char* out, double value) {
    // Whole numbers (row numbers, whole seconds) as integers: "1000000", not "1e+06".
    constexpr double Whole_Limit = 1e15;
    if (value > -Whole_Limit && value < Whole_Limit) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            return std::to_chars(out, out + 24, whole).ptr;
        }
    }
    return std::to_chars(out, out + 24, value).ptr;
}

Number_Cells::Number_Cells(int decimals, int style)
    : Sample_Texts<32>(
          [scale = Decimal_Scale(decimals), start = "<c s=\"" + std::to_string(style) + "\"><v>"](
              std::int16_t sample, char* out) {
              // At most 13 characters of start (a style per decimal count), 24 of text, 8 of end.
              std::memcpy(out, start.data(), start.size());
              char* end = Write_Shortest(out + start.size(), sample / scale);
              std::memcpy(end, "</v></c>", 8);
              return static_cast<std::size_t>(end + 8 - out);
          }) {}

}  // namespace converter
