#pragma once

#include <string>
#include <vector>

#include "converter/core/configuration/Config_Record.h"
#include "converter/core/plot/Cell_Lines.h"
#include "converter/core/plot/XY_Map.h"

namespace converter {

// An XY map as a table, the same in the window, in the file it saves and from tarvex-cli: a
// title line (the corner "Y \ X" by their captions, then each X bin as "from-to"), then a line
// per Y bin (its "from-to", then Z's mean on each cell, in Z's decimals, a ratio in three,
// rounded half away from zero; blank where no frame has a Z). After an empty line the same grid
// of the frames on each cell. Edges are plain decimals in their channel's decimals. Without a Z
// only the frames' grid. captions: every channel's, in frame order, in the texts' code page (as
// frames_title). The texts a map's table holds, in the texts' code page: the frames' grid's corner,
// and what a cell says whose ratio is too large to have a mean.
struct Map_Texts {
    std::string Frames_Title;
    std::string Too_Large;
};

std::vector<Table_Line> Map_Lines(const XY_Map& map, const std::vector<std::string>& captions,
                                  const Config_Records& records, const Map_Texts& texts,
                                  char decimal_separator);

// What the map's Z is: a channel's caption, or "caption / caption" for a ratio; empty without.
std::string Z_Caption(const Map_Z& z, const std::vector<std::string>& captions);

// An edge as the table shows it: a plain decimal (never an exponent) with the channel's decimals,
// or more where the edge needs them to read back as itself.
std::string Edge_Text(double edge, int decimals, char decimal_separator);

}  // namespace converter
