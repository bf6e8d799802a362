#include "converter/view/Plot_Scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "converter/core/table/Fixed_Point.h"

namespace converter {
namespace {

// The largest step of 1, 2 or 5 times a power of ten that cuts span into count parts or more
// (at most about two and a half times as many).
double Nice_Step(double span, int count) {
    const double rough = span / std::max(count, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {2.0, 5.0}) {
        if (factor * power <= rough) {
            step = factor * power;
        }
    }
    return step;
}

}  // namespace

Value_Range Lane_Range(std::int32_t least, std::int32_t greatest) {
    if (least == greatest) {
        return {least - 1, greatest + 1};
    }
    return {least, greatest};
}

std::vector<Plot_Tick> Value_Ticks(std::int32_t low, std::int32_t high, int decimals, int count,
                                   char separator) {
    std::vector<Plot_Tick> ticks;
    if (high < low) {
        return ticks;
    }
    // Raw steps of 1, 2 or 5 times a power of ten are such steps in the channel's units too.
    const auto step = static_cast<std::int64_t>(
        high == low ? 1.0 : std::max(1.0, Nice_Step(static_cast<double>(high - low), count)));
    std::int64_t value = low >= 0 ? (low + step - 1) / step * step : -(-low / step * step);
    for (; value <= high; value += step) {
        ticks.push_back({static_cast<double>(value),
                         Fixed_Point_Text(static_cast<std::int32_t>(value), decimals, separator)});
    }
    return ticks;
}

std::vector<Plot_Tick> Time_Ticks(double first, double end, std::int64_t frequency, int count,
                                  char separator) {
    std::vector<Plot_Tick> ticks;
    if (!(end > first)) {
        return ticks;
    }
    if (frequency < 1) {
        // Row numbers: row r stands at frame r - 1.
        const double step = std::max(1.0, Nice_Step(end - first, count));
        for (double row = std::ceil((first + 1.0) / step) * step; row - 1.0 < end; row += step) {
            ticks.push_back({row - 1.0, std::to_string(static_cast<std::int64_t>(row))});
        }
        return ticks;
    }
    const auto hertz = static_cast<double>(frequency);
    const double step = Nice_Step((end - first) / hertz, count);
    // As many decimals as the step has.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    const double first_index = std::ceil(first / hertz / step - 1e-9);
    for (double index = first_index; index * step * hertz < end; index += 1.0) {
        const double seconds = index == 0.0 ? 0.0 : index * step;  // never "-0"
        char text[48];
        const auto written =
            std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, decimals);
        std::string label(text, written.ptr);
        std::replace(label.begin(), label.end(), '.', separator);
        ticks.push_back({seconds * hertz, std::move(label)});
    }
    return ticks;
}

}  // namespace converter
