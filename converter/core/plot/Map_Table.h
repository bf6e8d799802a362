#pragma once

#include <string>
#include <vector>

#include "converter/core/configuration/Config_Record.h"
#include "converter/core/plot/Cell_Lines.h"
#include "converter/core/plot/XY_Map.h"

namespace converter {

// An XY map as a table, the same in the window, in the file it saves and from tarvex-cli: a
// title line (the corner "Y \ X" by their captions, then each X bin as "from-to"), then a line
// per Y bin (its "from-to", then Z's mean on each cell, in Z's decimals, a ratio in three; blank
// where no frame has a Z). After an empty line the same grid of the frames on each cell, its
// corner frames_title. Without a Z only the frames' grid. captions: every channel's, in frame
// order, in the texts' code page (as frames_title).
std::vector<Table_Line> Map_Lines(const XY_Map& map, const std::vector<std::string>& captions,
                                  const Config_Records& records, const std::string& frames_title,
                                  char decimal_separator);

// What the map's Z is: a channel's caption, or "caption / caption" for a ratio; empty without.
std::string Z_Caption(const Map_Z& z, const std::vector<std::string>& captions);

// An edge as the table shows it: the shortest text that reads back as it.
std::string Edge_Text(double edge, char decimal_separator);

}  // namespace converter
