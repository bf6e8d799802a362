#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/core/configuration/Config_Record.h"
#include "converter/core/plot/Range_Statistics.h"
#include "converter/core/settings/Converter_State.h"
#include "converter/core/workbook/Workbook_Writer.h"

namespace converter {

// The statistics of a range as a table, the same in the plot, in the file it saves and from
// tarvex-cli: a title line, then a line per channel: its caption, least and where, greatest and
// where, mean and standard deviation (the frames are the range's, said above the table). Values are in the channel's decimals (mean
// and deviation rounded to them), places as the time column prints them (the row's number
// without a frequency).
using Statistics_Cell = Workbook_Writer::Cell;  // a workbook's number, and its text everywhere
using Statistics_Line = std::vector<Statistics_Cell>;

// The title line in the texts' language (its code page), for a recording with or without a
// frequency.
Statistics_Line Statistics_Titles(Converter_State& texts, bool frequency);

// The title line and a line per statistics; captions and decimals are every channel's, in frame
// order, the captions in the texts' code page.
std::vector<Statistics_Line> Statistics_Lines(const Statistics_Line& titles,
                                              const std::vector<Channel_Statistics>& statistics,
                                              const std::vector<std::string>& captions,
                                              const Config_Records& records, std::int64_t frequency,
                                              char decimal_separator);

// The lines as text: cells joined by separator, a line each ending in "\n".
std::string Statistics_Text(const std::vector<Statistics_Line>& lines, char separator);

// Writes heading (lines of text above the table) and lines into path, replaced whole: a .csv
// table of the texts as they are (cells joined by field_separator, lines ending in CR LF), or a
// .xlsx workbook with the texts turned from code_page into UTF-8 and the numbers as numbers in
// their decimals' format. Throws platform::File_Error naming the file.
void Write_Statistics(const std::string& path, Table_Type format,
                      const std::vector<std::string>& heading,
                      const std::vector<Statistics_Line>& lines, char field_separator,
                      std::uint16_t code_page);

}  // namespace converter
