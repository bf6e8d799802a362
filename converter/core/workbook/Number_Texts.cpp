#include "converter/core/workbook/Number_Texts.h"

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
    if (value > -Whole_Limit && value < Whole_Limit) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            return std::to_chars(out, out + 24, whole).ptr;
        }
    }
    return std::to_chars(out, out + 24, value).ptr;
}

Number_Texts::Number_Texts(int decimals)
    : Sample_Texts([scale = Decimal_Scale(decimals)](std::int16_t sample, char* out) {
          return static_cast<std::size_t>(Write_Shortest(out, sample / scale) - out);
      }) {}

}  // namespace converter
