#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace converter {

// One channel of a parameter configuration, in frame order.
struct Config_Record {
    std::string Name;       // a text key or a literal name
    std::string Dim;        // a unit key or a literal unit
    std::uint8_t Prec = 0;  // decimal places of the table cells
    bool Active = false;    // the channel is written to the table
};

using Config_Records = std::vector<Config_Record>;

// A channel's caption in the table's four title rows, 8 characters each.
using Title_Cells = std::array<std::string, 4>;

}  // namespace converter
