#pragma once

#include <array>
#include <cstddef>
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

// The decimal places of a channel by its entry in the frame; 0 for one the records do not have.
inline int Decimals_Of(const Config_Records& records, std::size_t channel) {
    return channel < records.size() ? records[channel].Prec : 0;
}

// A channel's caption in the table's four title rows, 8 characters each.
using Title_Cells = std::array<std::string, 4>;

}  // namespace converter
