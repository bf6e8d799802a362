#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/core/settings/Settings_Class.h"
#include "converter/core/workbook/Workbook_Writer.h"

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

// Writes heading (lines of text above the table, UTF-8) and lines into path, replaced whole: a
// .csv table of the lines as Lines_Text makes them with field_separator, lines ending in CR LF,
// the heading turned into code_page as the cells are; or a .xlsx workbook with the cells'
// texts turned from code_page into UTF-8, the first line as its frozen titles and the numbers
// as numbers in their decimals' format. Throws platform::File_Error
// naming the file.
void Write_Lines(const std::string& path, Table_Type format,
                 const std::vector<std::string>& heading, const std::vector<Table_Line>& lines,
                 char field_separator, std::uint16_t code_page);

}  // namespace converter
