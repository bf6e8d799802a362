#include "converter/core/plot/Map_Table.h"

#include <algorithm>
#include <cmath>

#include "converter/core/workbook/Number_Texts.h"

namespace converter {
namespace {

constexpr int Ratio_Decimals = 3;

std::string Caption_Of(const std::vector<std::string>& captions, std::size_t channel) {
    return channel < captions.size() ? captions[channel] : std::string();
}

std::string Bin_Text(const std::vector<double>& edges, std::size_t bin, char separator) {
    return Edge_Text(edges[bin], separator) + "-" + Edge_Text(edges[bin + 1], separator);
}

// value with decimals digits after the separator, rounded half away from zero.
std::string Decimal_Text(double value, int decimals, char separator) {
    const double scale = Decimal_Scale(decimals);
    const double rounded = std::round(std::abs(value) * scale);
    std::string digits = std::to_string(static_cast<long long>(rounded));
    if (decimals > 0) {
        if (digits.size() <= static_cast<std::size_t>(decimals)) {
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, separator);
    }
    return (value < 0 && rounded > 0 ? "-" : "") + digits;
}

}  // namespace

std::string Edge_Text(double edge, char decimal_separator) {
    char text[32];
    std::string shown(text, Write_Shortest(text, edge));
    std::replace(shown.begin(), shown.end(), '.', decimal_separator);
    return shown;
}

std::string Z_Caption(const Map_Z& z, const std::vector<std::string>& captions) {
    if (!z.Channel) {
        return {};
    }
    std::string caption = Caption_Of(captions, *z.Channel);
    if (z.Divided_By) {
        caption += " / " + Caption_Of(captions, *z.Divided_By);
    }
    return caption;
}

std::vector<Table_Line> Map_Lines(const XY_Map& map, const std::vector<std::string>& captions,
                                  const Config_Records& records, const std::string& frames_title,
                                  char decimal_separator) {
    const std::string corner =
        Caption_Of(captions, map.Y.Channel) + " \\ " + Caption_Of(captions, map.X.Channel);
    const auto title_line = [&](const std::string& first) {
        Table_Line line{{first, std::nullopt, 0}};
        for (std::size_t x = 0; x < map.X_Bins(); ++x) {
            line.push_back({Bin_Text(map.X.Edges, x, decimal_separator), std::nullopt, 0});
        }
        return line;
    };
    std::vector<Table_Line> lines;
    if (map.Z.Channel) {
        const int decimals = map.Z.Divided_By                  ? Ratio_Decimals
                             : *map.Z.Channel < records.size() ? records[*map.Z.Channel].Prec
                                                               : 0;
        lines.push_back(title_line(corner));
        for (std::size_t y = 0; y < map.Y_Bins(); ++y) {
            Table_Line& line = lines.emplace_back();
            line.push_back({Bin_Text(map.Y.Edges, y, decimal_separator), std::nullopt, 0});
            for (std::size_t x = 0; x < map.X_Bins(); ++x) {
                const std::optional<double> mean = map.At(x, y).Z_Mean();
                if (mean) {
                    line.push_back(
                        {Decimal_Text(*mean, decimals, decimal_separator), *mean, decimals});
                } else {
                    line.push_back({});
                }
            }
        }
        lines.emplace_back();  // between the grids
        lines.push_back(title_line(frames_title));
    } else {
        lines.push_back(title_line(frames_title + ": " + corner));
    }
    for (std::size_t y = 0; y < map.Y_Bins(); ++y) {
        Table_Line& line = lines.emplace_back();
        line.push_back({Bin_Text(map.Y.Edges, y, decimal_separator), std::nullopt, 0});
        for (std::size_t x = 0; x < map.X_Bins(); ++x) {
            const std::int64_t frames = map.At(x, y).Frames;
            line.push_back({std::to_string(frames), static_cast<double>(frames), 0});
        }
    }
    return lines;
}

}  // namespace converter
