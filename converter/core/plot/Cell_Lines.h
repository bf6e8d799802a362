#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "converter/core/settings/Settings_Class.h"
#include "converter/core/workbook/Workbook_Writer.h"
#include "text/Problem.h"

namespace converter {

// A small table the plot makes (statistics, a map) as lines of cells: each cell's text (in the
// language's code page) and, for a workbook, its number and decimals where it is one. The first
// line is the titles.
using Table_Cell = Workbook_Writer::Cell;
using Table_Line = std::vector<Table_Cell>;

// The lines as text: cells joined by separator, a line each ending in "\n"; a cell holding the
// separator or a quote mark is put in quotes (its quotes doubled), so that the cells split back.
std::string Lines_Text(const std::vector<Table_Line>& lines, char separator);
// A cell as such a line holds it.
std::string Separated_Cell(const std::string& text, char separator);

// The lines with every cell's text turned from code_page into UTF-8.
std::vector<Table_Line> Lines_In_UTF8(std::vector<Table_Line> lines, std::uint16_t code_page);

// Writes heading (lines of text above the table) and lines, all UTF-8, into path, replaced whole,
// as a conversion writes its tables: a file held by another program (a lock, an office lock
// file, a read-only file or volume) is refused with Conversion_Refused and left byte for byte.
// A .csv holds the lines as Lines_Text makes them with field_separator, lines ending in CR LF,
// in code_page, or in UTF-8 after a byte-order mark where code_page cannot hold a text (a
// recording's name in another script). A .xlsx workbook has the first line as its frozen titles
// and the numbers as numbers in their decimals' format. Throws platform::File_Error naming the
// file when it cannot be written.
void Write_Lines(const std::string& path, Table_Type format,
                 const std::vector<std::string>& heading, const std::vector<Table_Line>& lines,
                 char field_separator, std::uint16_t code_page);

// Write_Lines into path in the format its name asks for (.xlsx, else .csv). What stopped it, as
// a problem to word: a conversion's refusal of a file that another program holds, or
// cannot_save_key's message ("%1" the file, "%2" the system's reason) for one that could not be
// written. Nothing when it is saved.
std::optional<text::Problem> Save_Lines(const std::string& path,
                                        const std::vector<std::string>& heading,
                                        const std::vector<Table_Line>& lines, char field_separator,
                                        std::uint16_t code_page,
                                        const std::string& cannot_save_key);

}  // namespace converter
