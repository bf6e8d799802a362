/*
 * Reads the widths of a recording's header fields from a configuration, reads the header text
 * itself and cuts it by those widths into the rows of a table. Build_Header_Cells makes the rows,
 * and Build_Header_Block joins them into separated text for output. The header has no separators
 * of its own, so the widths and the order of the cuts alone decide which field a character belongs
 * to.
 */
#include "converter/core/recording/Recording_Header.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/Profile_File.h"
#include "text/Text.h"

namespace converter {

// The six widths are added in 64 bits, as large configured values could overflow 32. With Length
// 100 and fields of 60 in all, 60 is used.
std::int64_t Cap_Widths::Used_Length() const {
    const std::int64_t fields =
        std::int64_t{Frequency} + File_Date + File_Time + ECU_Name + ECU_Date + ECU_Version;
    return std::min<std::int64_t>(Length, fields);
}

namespace {

// The [CAP] keys in the order a configuration lists them.
constexpr std::array<std::pair<const char*, std::int32_t Cap_Widths::*>, 7> Cap_Keys{{
    {"Length", &Cap_Widths::Length},
    {"Frequency", &Cap_Widths::Frequency},
    {"File_Date", &Cap_Widths::File_Date},
    {"File_Time", &Cap_Widths::File_Time},
    {"ECU_Name", &Cap_Widths::ECU_Name},
    {"ECU_Date", &Cap_Widths::ECU_Date},
    {"ECU_Version", &Cap_Widths::ECU_Version},
}};

}  // namespace

std::optional<Cap_Widths> Read_Cap_Widths(const platform::Profile_File& configuration) {
    // A missing section gives nothing, unlike a section with missing keys, which still gives
    // widths.
    if (!configuration.Section_Exists("CAP")) {
        return std::nullopt;
    }
    Cap_Widths widths;
    for (const auto& [key, field] : Cap_Keys) {
        std::int32_t& width = widths.*field;
        width = configuration.Read_Integer("CAP", key, width);
        // A negative field width would turn into a huge size when the header is cut and swallow
        // all the rest of the text. Length is kept as configured.
        if (field != &Cap_Widths::Length) {
            width = std::max(width, 0);
        }
    }
    return widths;
}

void Write_Cap_Widths(platform::Profile_File& configuration, const Cap_Widths& widths) {
    for (const auto& [key, field] : Cap_Keys) {
        configuration.Write_String("CAP", key, std::to_string(widths.*field));
    }
}

// The limit counts kept characters, so carriage returns do not use it up. False means a read
// error; a file that ends early is a success with the text so far.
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
    // Each call cuts from the front of what is left, so the calls must follow the order of the
    // fields. A text that is too short gives shortened or empty fields, not an error.
    auto take = [&rest](std::int32_t width) {
        const std::string_view field = rest.substr(0, static_cast<std::size_t>(width));
        rest.remove_prefix(field.size());
        return std::string(field);
    };

    Header_Cells cells;
    auto& file_row = cells.Rows.emplace_back();
    file_row.push_back("File data");
    const std::string frequency = take(widths.Frequency);
    const auto value = text::Text_To_Integer(frequency);
    // Without a number the rows stop at the single cell "File data", and the raw text is returned
    // in Bad_Frequency.
    if (!value) {
        cells.Bad_Frequency = frequency;
        return cells;
    }
    cells.Frequency = std::max<std::int64_t>(*value, 0);
    // Values below 1 are shown as Maximum and stored as 0; others keep their text as written,
    // leading zeros included.
    file_row.push_back(*value < 1 ? "Frequency = Maximum" : "Frequency = " + frequency + ",sec");
    file_row.emplace_back();
    file_row.push_back("Date: " + take(widths.File_Date));
    file_row.emplace_back();
    file_row.push_back("Time: " + take(widths.File_Time));
    file_row.emplace_back();
    // The braces make the three cuts run from left to right, which function arguments would not
    // guarantee. Both rows have 7 cells, the empty ones keeping their columns aligned. file_row
    // must not be used after this, as the rows may move.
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
    block.Frequency = cells.Frequency;
    for (const auto& row : cells.Rows) {
        for (const auto& cell : row) {
            block.Text += cell;
            // Follows the last cell of a row too, so each line ends with a separator.
            block.Text += separator;
        }
        // With a bad frequency the text stays an unfinished line, "File data" and a separator;
        // otherwise each row ends its line and an empty line closes the block.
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
