#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/configuration/Config_Record.h"
#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/plot/Plot_Recording.h"

namespace converter {

// One axis of an XY map: a channel and the edges of its bins, in the channel's units (its raw
// samples divided by 10 to its decimals), ascending. A value v is in bin i when
// Edges[i] <= v < Edges[i + 1]; the last bin holds its upper edge too. Values outside the edges
// are in no bin.
struct Map_Axis {
    std::size_t Channel = 0;
    std::vector<double> Edges;
};

// What a map averages over its cells: nothing (frame counts only), a channel, or the ratio of
// two channels (gas time over petrol time); a frame whose divisor is 0 has no ratio.
struct Map_Z {
    std::optional<std::size_t> Channel;
    std::optional<std::size_t> Divided_By;
};

// A sum of frames' Z values in units of 10^-decimals: a ratio's quotients with many digits over
// many frames pass 64 bits.
__extension__ typedef __int128 Map_Sum;

struct Map_Cell {
    std::int64_t Frames = 0;    // that fall on the cell
    std::int64_t Z_Frames = 0;  // of them, those with a Z
    Map_Sum Z_Sum = 0;          // in units of the map's Z_Sum_Decimals
};

// The decimals a ratio's mean is shown with, and the ones each frame's quotient keeps beyond
// them (fewer where its divisor has many more decimals than its dividend), so that a mean
// lying at a half of the last shown digit rounds as it should.
inline constexpr int Ratio_Decimals = 3;
inline constexpr int Ratio_Extra_Decimals = 9;

// The cells of X bins by Y bins, Y-major: Cells[y * X_Bins + x].
struct XY_Map {
    Map_Axis X;
    Map_Axis Y;
    Map_Z Z;
    std::vector<Map_Cell> Cells;
    int Z_Decimals = 0;      // of Z's means as shown: the channel's; a ratio's Ratio_Decimals
    int Z_Sum_Decimals = 0;  // of each frame's Z as summed: the channel's; a ratio's more
    // A ratio whose decimals (the divisor's far beyond the dividend's) put its quotients past
    // what the sums hold: its cells have no mean.
    bool Z_Too_Large = false;
    // Z's mean on the cell in units of 10^-Z_Decimals, rounded half away from zero; nothing
    // where no frame has a Z.
    std::optional<Map_Sum> Z_Mean(const Map_Cell& cell) const;
    std::size_t X_Bins() const { return X.Edges.size() < 2 ? 0 : X.Edges.size() - 1; }
    std::size_t Y_Bins() const { return Y.Edges.size() < 2 ? 0 : Y.Edges.size() - 1; }
    const Map_Cell& At(std::size_t x, std::size_t y) const { return Cells[y * X_Bins() + x]; }
};

// Round edges over a channel's raw samples [least, greatest] (decimals: the channel's): a step
// of 1, 2 or 5 times a power of ten, never finer than one step of the channel, that cuts the
// range into bins bins or fewer, from a multiple of it at or below least to one at or above
// greatest (the last bin holds its upper edge). A channel constant over the range gets one bin
// around its value. Each edge is the double nearest to its decimal value.
std::vector<double> Round_Edges(std::int32_t least, std::int32_t greatest, int decimals,
                                int bins = 12);

// The most bins an axis of a map takes (a workbook's sheet holds 16384 columns).
inline constexpr std::size_t Max_Map_Bins = 1000;

// "800,1000,1500" (or with blanks or ";" between): 2 to Max_Map_Bins + 1 numbers ("."
// decimals), each greater than the one before; nothing when the text is not that.
std::optional<std::vector<double>> Parse_Edges(std::string_view text);

// The map of frames [first, first + count) of the plotted recording, read in one pass from a
// file of its own (the gauge stepped by frames, stopped when it asks); records give the
// channels' decimals. Throws Conversion_Refused when the recording cannot be opened again or
// read, and on a cancel.
XY_Map Build_XY_Map(const Plot_Recording& recording, const Config_Records& records, Map_Axis x,
                    Map_Axis y, Map_Z z, std::int64_t first, std::int64_t count,
                    Progress_Outlet& progress);

// The XY picture's grid: every frame of the range as a point on width x height pixels for X in
// [x_least, x_greatest] and Y in [y_least, y_greatest] (units; Y's greatest at row 0), each pixel
// with the frames on it and the sum of their Z. Frames outside are left out.
struct XY_Grid {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Frames;    // Y-major, row 0 at the top
    std::vector<float> Z_Sums;            // empty without a Z
    std::vector<std::uint32_t> Z_Frames;  // the frames with a Z, by pixel
    std::uint32_t Most = 0;               // the most frames on one pixel
};

struct XY_View {
    std::size_t X = 0;
    std::size_t Y = 0;
    Map_Z Z;
    double X_Least = 0.0;
    double X_Greatest = 1.0;
    double Y_Least = 0.0;
    double Y_Greatest = 1.0;
    int Width = 1;
    int Height = 1;
};

XY_Grid Build_XY_Grid(const Plot_Recording& recording, const Config_Records& records,
                      const XY_View& view, std::int64_t first, std::int64_t count,
                      Progress_Outlet& progress);

}  // namespace converter
