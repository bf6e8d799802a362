/*
 * Turns the fixed-width text at the start of a recording into the table's heading rows. The [CAP]
 * section gives the widths, Read_Header_Text the characters, and Build_Header_Cells cuts them in
 * field order; Build_Header_Block joins those cells with the separator.
 */
#include "converter/core/Recording_Header.h"

#include <algorithm>
#include <string_view>

#include "converter/core/Tarvel_CFG.h"
#include "text/Text.h"

namespace converter {

// With Length 16 and fields adding up to 20 this gives 16. The first operand is widened so that
// the whole sum is made in 64 bits.
std::int64_t Cap_Widths::Used_Length() const {
    const std::int64_t fields =
        std::int64_t{Frequency} + File_Date + File_Time + ECU_Name + ECU_Date + ECU_Version;
    return std::min<std::int64_t>(Length, fields);
}

std::optional<Cap_Widths> Read_Cap_Widths(const platform::Profile_File& configuration) {
    if (!configuration.Section_Exists("CAP")) {
        return std::nullopt;
    }
    Cap_Widths widths;
    auto read = [&](const char* key, std::int32_t& width) {
        width = Read_Profile_Integer(configuration, "CAP", key, width);
    };
    read("Length", widths.Length);
    for (auto [key, width] :
         {std::pair{"Frequency", &widths.Frequency}, std::pair{"File_Date", &widths.File_Date},
          std::pair{"File_Time", &widths.File_Time}, std::pair{"ECU_Name", &widths.ECU_Name},
          std::pair{"ECU_Date", &widths.ECU_Date}, std::pair{"ECU_Version", &widths.ECU_Version}}) {
        // A negative width is raised to 0 next, because the cutting code casts it to size_t, where
        // -1 would take all the remaining text. Length is not raised.
        read(key, *width);
        *width = std::max(*width, 0);
    }
    return widths;
}

// The limit counts kept characters, so a skipped carriage return uses none of it. A file that ends
// early is no error: false means that reading itself failed.
bool Read_Header_Text(std::FILE* recording, std::int64_t limit, std::string& text) {
    text.clear();
    std::rewind(recording);
    while (static_cast<std::int64_t>(text.size()) < limit) {
        const int c = std::fgetc(recording);
        if (c == EOF) {
            return !std::ferror(recording);
        }
        if (c == '\n' || c == 26) {
            return true;
        }
        if (c != '\r') {
            text.push_back(static_cast<char>(c));
        }
    }
    return true;
}

Header_Cells Build_Header_Cells(const std::string& header_text, const Cap_Widths& widths) {
    std::string_view rest = header_text;
    auto take = [&rest](std::int32_t width) {
        const std::string_view field = rest.substr(0, static_cast<std::size_t>(width));
        // Drops what was really taken, not the width: "AB" cut at width 5 gives "AB", and later
        // fields come out empty.
        rest.remove_prefix(field.size());
        return std::string(field);
    };

    Header_Cells cells;
    auto& file_row = cells.Rows.emplace_back();
    file_row.push_back("File data");
    const std::string frequency = take(widths.Frequency);
    const auto value = text::Text_To_Integer(frequency);
    // Stops with only "File data" in the first row and no ECU row; Bad_Frequency holds the
    // rejected text.
    if (!value) {
        cells.Bad_Frequency = frequency;
        return cells;
    }
    file_row.push_back(*value < 1 ? "Frequency = Maximum" : "Frequency = " + frequency + ",sec");
    file_row.emplace_back();
    file_row.push_back("Date: " + take(widths.File_Date));
    file_row.emplace_back();
    file_row.push_back("Time: " + take(widths.File_Time));
    file_row.emplace_back();
    // A braced list is evaluated left to right, which keeps the takes in field order. The empty
    // cells give both rows seven columns. file_row may dangle after this push_back.
    cells.Rows.push_back(
        {"ECU data", "Name: " + std::string(text::Trim_Text(take(widths.ECU_Name))), "",
         "Date: " + take(widths.ECU_Date), "", "Version: " + take(widths.ECU_Version), ""});
    return cells;
}

Header_Block Build_Header_Block(const std::string& header_text, const Cap_Widths& widths,
                                char separator) {
    const Header_Cells cells = Build_Header_Cells(header_text, widths);
    Header_Block block;
    block.Bad_Frequency = cells.Bad_Frequency;
    for (const auto& row : cells.Rows) {
        for (const auto& cell : row) {
            block.Text += cell;
            block.Text += separator;
        }
        if (!cells.Bad_Frequency) {
            block.Text += "\r\n";
        }
    }
    if (!cells.Bad_Frequency) {
        block.Text += "\r\n";
    }
    return block;
}

}  // namespace converter
