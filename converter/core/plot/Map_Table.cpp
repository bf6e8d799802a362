/*
 * Lays out a two-dimensional map as lines of text and number cells. Map_Lines builds one grid of
 * frame counts and, when the map has a Z channel, puts a grid of Z means above it; X bins run
 * across and Y bins down. Means arrive as whole numbers scaled by a power of ten and are formatted
 * digit by digit, while bin edges are doubles, printed so that they read back unchanged.
 */
#include "converter/core/plot/Map_Table.h"

#include <algorithm>
#include <charconv>

#include "converter/core/workbook/Number_Texts.h"

namespace converter {
namespace {

// A channel beyond the captions gets an empty caption instead of an access out of range.
std::string Caption_Of(const std::vector<std::string>& captions, std::size_t channel) {
    return channel < captions.size() ? captions[channel] : std::string();
}

// Reads the edge after the bin too, so edges must hold one entry more than there are bins. With
// edges 0, 500, 1000 and no decimals, bin 1 reads "500-1000".
std::string Bin_Text(const std::vector<double>& edges, std::size_t bin, int decimals,
                     char separator) {
    return Edge_Text(edges[bin], decimals, separator) + "-" +
           Edge_Text(edges[bin + 1], decimals, separator);
}

// A whole number of 10^-decimals as a plain decimal with "." before its decimals.
std::string Sum_Text(Map_Sum value, int decimals) {
    const bool negative = value < 0;
    std::string digits;
    // Digits come out last first, so each goes in at the front. The empty test makes the loop run
    // once for 0, which gives "0" and not an empty text.
    for (Map_Sum rest = negative ? -value : value; rest != 0 || digits.empty(); rest /= 10) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    }
    if (decimals > 0) {
        const auto places = static_cast<std::size_t>(decimals);
        // Pads with zeros until one digit stands before the point: 5 with 2 decimals goes from "5"
        // to "005" to "0.05". -1234 needs no padding and gives "-12.34".
        if (digits.size() <= places) {
            digits.insert(0, places + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - places, 1, '.');
    }
    return (negative ? "-" : "") + digits;
}

// A mean's cell: its text with the decimal separator, and as a number the double nearest to
// that text, so that a workbook holds what is shown.
Table_Cell Mean_Cell(Map_Sum mean, int decimals, char separator) {
    std::string text = Sum_Text(mean, decimals);
    double number = 0.0;
    // Must come before the separator is replaced, because from_chars takes only "." as the decimal
    // point.
    std::from_chars(text.data(), text.data() + text.size(), number);
    std::replace(text.begin(), text.end(), '.', separator);
    return {std::move(text), number, decimals};
}

}  // namespace

std::string Edge_Text(double edge, int decimals, char decimal_separator) {
    // Negative zero compares equal to 0.0, so this assignment drops its sign.
    if (edge == 0.0) {
        edge = 0.0;  // never "-0"
    }
    // The channel's decimals where they give the edge back; else as many as it needs. Never
    // an exponent.
    char text[400];
    const int places = std::clamp(decimals, 0, 340);
    auto written = std::to_chars(text, text + sizeof text, edge, std::chars_format::fixed, places);
    double back = 0.0;
    std::from_chars(text, written.ptr, back);
    // An edge of 0.125 at 2 decimals prints as "0.12", which reads back as another number, so the
    // shortest exact form "0.125" is taken. 2.5 at 2 decimals keeps "2.50". A text too long for
    // the buffer at the wanted decimals also ends up here.
    if (written.ec != std::errc() || back != edge) {
        written = std::to_chars(text, text + sizeof text, edge, std::chars_format::fixed);
    }
    std::string shown(text, written.ec == std::errc() ? written.ptr : text);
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

// For 3 Y bins the result has 4 lines without a Z channel and 9 with one: title and 3 rows, a
// blank line, then title and 3 rows again.
std::vector<Table_Line> Map_Lines(const XY_Map& map, const std::vector<std::string>& captions,
                                  const Config_Records& records, const Map_Texts& texts,
                                  char decimal_separator) {
    const std::string corner =
        Caption_Of(captions, map.Y.Channel) + " \\ " + Caption_Of(captions, map.X.Channel);
    const int x_decimals = Decimals_Of(records, map.X.Channel);
    const int y_decimals = Decimals_Of(records, map.Y.Channel);
    const auto title_line = [&](const std::string& first) {
        Table_Line line{{first, std::nullopt, 0}};
        for (std::size_t x = 0; x < map.X_Bins(); ++x) {
            line.push_back(
                {Bin_Text(map.X.Edges, x, x_decimals, decimal_separator), std::nullopt, 0});
        }
        return line;
    };
    const auto y_cell = [&](std::size_t y) -> Table_Cell {
        return {Bin_Text(map.Y.Edges, y, y_decimals, decimal_separator), std::nullopt, 0};
    };
    std::vector<Table_Line> lines;
    if (map.Z.Channel) {
        lines.push_back(title_line(corner));
        for (std::size_t y = 0; y < map.Y_Bins(); ++y) {
            // This reference holds only while lines does not grow, so the inner loop may add cells
            // to the line but no further lines.
            Table_Line& line = lines.emplace_back();
            line.push_back(y_cell(y));
            for (std::size_t x = 0; x < map.X_Bins(); ++x) {
                const Map_Cell& cell = map.At(x, y);
                // Frames without a mean show the Too_Large text, and a cell that no Z frame fell
                // into stays blank, so the two can be told apart.
                if (const std::optional<Map_Sum> mean = map.Z_Mean(cell)) {
                    line.push_back(Mean_Cell(*mean, map.Z_Decimals, decimal_separator));
                } else if (cell.Z_Frames > 0) {
                    line.push_back({texts.Too_Large, std::nullopt, 0});
                } else {
                    line.push_back({});
                }
            }
        }
        lines.emplace_back();  // between the grids
        lines.push_back(title_line(texts.Frames_Title));
    } else {
        // With no grid above to name the axes, this title carries their captions as well.
        lines.push_back(title_line(texts.Frames_Title + ": " + corner));
    }
    for (std::size_t y = 0; y < map.Y_Bins(); ++y) {
        Table_Line& line = lines.emplace_back();
        line.push_back(y_cell(y));
        for (std::size_t x = 0; x < map.X_Bins(); ++x) {
            // A bin without frames shows 0 here, unlike the blank it has among the means.
            const std::int64_t frames = map.At(x, y).Frames;
            line.push_back({std::to_string(frames), static_cast<double>(frames), 0});
        }
    }
    return lines;
}

}  // namespace converter
