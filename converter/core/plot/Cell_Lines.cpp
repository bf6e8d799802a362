#include "converter/core/plot/Cell_Lines.h"

#include <algorithm>

#include "converter/core/workbook/Sheet_Rows.h"
#include "platform/Code_Page.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace converter {

std::string Separated_Cell(const std::string& text, char separator) {
    if (text.find(separator) == std::string::npos && text.find('"') == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

std::string Lines_Text(const std::vector<Table_Line>& lines, char separator) {
    std::string text;
    for (const Table_Line& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) {
                text += separator;
            }
            text += Separated_Cell(line[i].Text, separator);
        }
        text += '\n';
    }
    return text;
}

void Write_Lines(const std::string& path, Table_Type format,
                 const std::vector<std::string>& heading, const std::vector<Table_Line>& lines,
                 char field_separator, std::uint16_t code_page) {
    if (format == Table_Type::Csv) {
        std::string table;
        for (const std::string& line : heading) {
            table += platform::UTF8_To_Code_Page(line, code_page);
            table += "\r\n";
        }
        const std::string cells = Lines_Text(lines, field_separator);
        for (const char c : cells) {
            if (c == '\n') {
                table += '\r';
            }
            table += c;
        }
        platform::Replace_File(path, table);
        return;
    }
    const auto utf8 = [code_page](const std::string& text) {
        return text::Escape_Control(platform::Code_Page_To_UTF8(text, code_page));
    };
    Workbook_Writer book(path, Max_Sheet_Rows, false, 1);
    for (const std::string& line : heading) {
        book.Header_Row({text::Escape_Control(line)});
    }
    std::vector<Workbook_Column> columns;
    std::vector<std::string> titles;
    if (!lines.empty()) {
        for (const Table_Cell& title : lines.front()) {
            titles.push_back(utf8(title.Text));
        }
    }
    // Each column as wide as its widest text.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        std::size_t width = 4;
        for (const Table_Line& line : lines) {
            if (i < line.size()) {
                width = std::max(width, text::UTF8_Characters(utf8(line[i].Text)));
            }
        }
        columns.push_back({0, static_cast<double>(std::min<std::size_t>(width, 60) + 1)});
    }
    book.Start_Table(std::move(columns), {titles});
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<Table_Cell> cells = lines[i];
        for (Table_Cell& cell : cells) {
            cell.Text = utf8(cell.Text);
        }
        book.Cell_Row(cells);
    }
    book.Close();
}

}  // namespace converter
