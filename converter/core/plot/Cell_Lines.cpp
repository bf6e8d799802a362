/*
 * Writes small tables of cells to a .csv or a .xlsx file. Save_Lines picks the format from the
 * file's name and turns failures into a problem to show; Write_Lines does the work and throws. For
 * a .csv the whole text is built in memory, encoded and put in place in one step, while a workbook
 * is fed row by row: heading, titles, then the remaining lines. Both paths start only after the
 * check that no other program holds the file.
 */
#include "converter/core/plot/Cell_Lines.h"

#include <algorithm>

#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/conversion/Held_Table.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/core/workbook/Sheet_Rows.h"
#include "platform/Code_Page.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace converter {

// With ";" as separator, the cell a;"b" becomes "a;""b""", while a plain cell comes back
// unchanged.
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

// Separators stand between cells only, so a line without cells gives a bare line end, which shows
// as a blank row.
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

// Works on its own copy of the lines, so the caller's stay in their code page unless they are
// moved in.
std::vector<Table_Line> Lines_In_UTF8(std::vector<Table_Line> lines, std::uint16_t code_page) {
    for (Table_Line& line : lines) {
        for (Table_Cell& cell : line) {
            cell.Text = platform::Code_Page_To_UTF8(cell.Text, code_page);
        }
    }
    return lines;
}

namespace {

// The .csv's text, lines ending in CR LF: in code_page when it holds every text, else UTF-8 after
// a byte-order mark (a "?" in a name would be a wrong name).
std::string Csv_Text(const std::vector<std::string>& heading, const std::vector<Table_Line>& lines,
                     char field_separator, std::uint16_t code_page) {
    std::string text;
    for (const std::string& line : heading) {
        text += line;
        text += '\n';
    }
    text += Lines_Text(lines, field_separator);
    std::string table;
    const std::string held = platform::UTF8_To_Code_Page(text, code_page);
    // The round trip shows whether the code page holds every character: one it had to replace
    // reads back differently, and then the whole text stays UTF-8.
    if (platform::Code_Page_To_UTF8(held, code_page) == text) {
        text = held;
    } else {
        table = "\xEF\xBB\xBF";
    }
    // Going byte by byte is sound in UTF-8 too, as no byte of a multi-byte character equals a line
    // feed.
    for (const char c : text) {
        if (c == '\n') {
            table += '\r';
        }
        table += c;
    }
    return table;
}

}  // namespace

void Write_Lines(const std::string& path, Table_Type format,
                 const std::vector<std::string>& heading, const std::vector<Table_Line>& lines,
                 char field_separator, std::uint16_t code_page) {
    Refuse_If_Held(path);
    if (format == Table_Type::Csv) {
        platform::Replace_File(path, Csv_Text(heading, lines, field_separator, code_page));
        return;
    }
    Workbook_Writer book(path, Max_Sheet_Rows, false, 1);
    for (const std::string& line : heading) {
        book.Header_Row({text::Escape_Control(line)});
    }
    std::vector<Workbook_Column> columns;
    std::vector<std::string> titles;
    // Without lines there are no titles and no columns, and the table is still started, so the
    // workbook holds the heading alone.
    if (!lines.empty()) {
        for (const Table_Cell& title : lines.front()) {
            titles.push_back(text::Escape_Control(title.Text));
        }
    }
    // Each column as wide as its widest text.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Widths run from 4 to 60 characters plus 1 of margin: a longest text of 2 characters
        // gives 5, one of 80 gives 61. The title line is measured too, and lines shorter than this
        // column are passed over.
        std::size_t width = 4;
        for (const Table_Line& line : lines) {
            if (i < line.size()) {
                width = std::max(width, text::UTF8_Characters(line[i].Text));
            }
        }
        columns.push_back({0, static_cast<double>(std::min<std::size_t>(width, 60) + 1)});
    }
    book.Start_Table(std::move(columns), {titles});
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<Table_Cell> cells = lines[i];
        for (Table_Cell& cell : cells) {
            cell.Text = text::Escape_Control(cell.Text);
        }
        book.Cell_Row(cells);
    }
    book.Close();
}

std::optional<text::Problem> Save_Lines(const std::string& path,
                                        const std::vector<std::string>& heading,
                                        const std::vector<Table_Line>& lines, char field_separator,
                                        std::uint16_t code_page,
                                        const std::string& cannot_save_key) {
    // Only these two kinds of failure become a problem; other exceptions pass through to the
    // caller. Of a refusal just its problem is handed on, not the lock file's path.
    try {
        Write_Lines(path, Table_Format_Of_File(path), heading, lines, field_separator, code_page);
        return std::nullopt;
    } catch (const Conversion_Refused& refusal) {
        return refusal.Problem;
    } catch (const platform::File_Error& error) {
        return text::Problem(cannot_save_key, {error.Path(), error.Reason()});
    }
}

}  // namespace converter
