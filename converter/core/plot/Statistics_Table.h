#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/core/configuration/Config_Record.h"
#include "converter/core/plot/Cell_Lines.h"
#include "converter/core/plot/Range_Statistics.h"
#include "converter/core/settings/Converter_State.h"

namespace converter {

// The statistics of a range as a table, the same in the plot, in the file it saves and from
// tarvex-cli: a title line, then a line per channel: its caption, least and where, greatest and
// where, mean and standard deviation (the frames are the range's, said above the table). Values
// are in the channel's decimals (mean and deviation rounded to them), places as the time column
// prints them (the row's number without a frequency).

// The title line in the texts' language (its code page), for a recording with or without a
// frequency.
Table_Line Statistics_Titles(Converter_State& texts, bool frequency);

// The title line and a line per statistics; captions and decimals are every channel's, in frame
// order, the captions in the texts' code page.
std::vector<Table_Line> Statistics_Lines(const Table_Line& titles,
                                         const std::vector<Channel_Statistics>& statistics,
                                         const std::vector<std::string>& captions,
                                         const Config_Records& records, std::int64_t frequency,
                                         char decimal_separator);

}  // namespace converter
