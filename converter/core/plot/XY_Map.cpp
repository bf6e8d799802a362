/*
 * Sorts the frames of a range into the cells of a map or the pixels of a picture by two channels,
 * counting them and summing a third value, Z. Both builders first turn each axis into a table with
 * an entry per 16-bit sample, so that placing a frame takes two lookups. Read_Frames then delivers
 * whole frames to their loops. The map sums Z in exact whole numbers through Exact_Z and rounds
 * once, in Z_Mean; the picture sums floats through Z_Reader. Round_Edges and Parse_Edges make
 * edges that a map's axes can use.
 */
#include "converter/core/plot/XY_Map.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "converter/core/recording/Sample_Blocks.h"
#include "converter/core/workbook/Number_Texts.h"

namespace converter {
namespace {

// A lookup of every raw sample: where it falls, or -1.
using Sample_Places = std::vector<std::int32_t>;

double Scale_Of(const Config_Records& records, std::size_t channel) {
    return Decimal_Scale(Decimals_Of(records, channel));
}

// The bin of each raw sample, found once here instead of by a search per frame. Fewer than two
// edges enclose no bin, so each entry stays -1.
Sample_Places Bins_Of(const Map_Axis& axis, double scale) {
    Sample_Places places(65536, -1);
    const std::vector<double>& edges = axis.Edges;
    if (edges.size() < 2) {
        return places;
    }
    for (std::int32_t raw = -32768; raw <= 32767; ++raw) {
        const double value = raw / scale;
        std::int32_t bin = -1;
        if (value >= edges.front() && value <= edges.back()) {
            // The first edge above the value, less one, is the bin's lower edge. With edges 0, 10,
            // 20 the value 10 gives 2 - 1 = bin 1; the value 20 gives 3 - 1 = 2, which the next
            // step brings back to bin 1.
            const auto above = std::upper_bound(edges.begin(), edges.end(), value);
            bin = static_cast<std::int32_t>(above - edges.begin()) - 1;
            bin = std::min(bin, static_cast<std::int32_t>(edges.size()) - 2);  // the last, closed
        }
        // The cast maps -32768..32767 onto 0..65535 without gaps (-1 becomes 65535); the builders
        // must index with the same cast.
        places[static_cast<std::uint16_t>(raw)] = bin;
    }
    return places;
}

// The pixel of every raw sample on an axis of pixels from least (pixel 0) to greatest, or -1
// outside; reversed: greatest at pixel 0.
Sample_Places Pixels_Of(double least, double greatest, int pixels, double scale, bool reversed) {
    Sample_Places places(65536, -1);
    const double span = greatest - least;
    // Written as a negation so that a span that is not a number is turned away along with zero and
    // negative ones.
    if (!(span > 0.0) || pixels < 1) {
        return places;
    }
    for (std::int32_t raw = -32768; raw <= 32767; ++raw) {
        const double value = raw / scale;
        if (value < least || value > greatest) {
            continue;
        }
        const double share = reversed ? (greatest - value) / span : (value - least) / span;
        // The greatest value has share 1, which would be one pixel past the end: on 100 pixels 100
        // becomes 99. Reversed, the same happens to the least value.
        const auto pixel = std::min(static_cast<std::int32_t>(share * pixels),
                                    static_cast<std::int32_t>(pixels - 1));
        places[static_cast<std::uint16_t>(raw)] = pixel;
    }
    return places;
}

// Hands whole frames of [first, first + count) to take(frames, frame_count), read as a
// conversion reads (a block may end inside a frame: its samples wait for the next one).
template <typename Take>
void Read_Frames(const Plot_Recording& recording, std::int64_t first, std::int64_t count,
                 Progress_Outlet& progress, Take&& take) {
    const std::size_t n = std::max<std::size_t>(recording.Entries, 1);
    std::vector<std::int16_t> samples;
    std::size_t waiting = 0;
    Read_Frame_Range(recording, first, count, progress,
                     [&](const unsigned char* bytes, std::size_t wanted) {
                         samples.resize(waiting + wanted);
                         for (std::size_t i = 0; i < wanted; ++i) {
                             samples[waiting + i] = Sample_At(bytes + 2 * i);
                         }
                         const std::size_t whole = samples.size() / n;
                         // The pointer is good only during the call, since the buffer is shifted
                         // and resized afterwards; the count may be 0 when a block completes no
                         // frame.
                         take(samples.data(), whole);
                         waiting = samples.size() - whole * n;
                         std::copy(samples.end() - static_cast<std::ptrdiff_t>(waiting),
                                   samples.end(), samples.begin());
                     });
}

// Z of a frame, in its units, or nothing.
struct Z_Reader {
    // Missing channels become 0 so that the scales can still be looked up; Has and Ratio keep them
    // from being read as Z.
    Z_Reader(const Map_Z& z, const Config_Records& records)
        : Channel(z.Channel.value_or(0)),
          Divisor(z.Divided_By.value_or(0)),
          Has(z.Channel.has_value()),
          Ratio(z.Divided_By.has_value()),
          Scale(Scale_Of(records, Channel)),
          Divisor_Scale(Scale_Of(records, Divisor)) {}

    // On false z means nothing, though it may have been written: the dividend is stored before the
    // divisor is tested.
    bool Of(const std::int16_t* frame, double& z) const {
        if (!Has) {
            return false;
        }
        z = frame[Channel] / Scale;
        if (Ratio) {
            if (frame[Divisor] == 0) {
                return false;
            }
            z /= frame[Divisor] / Divisor_Scale;
        }
        return true;
    }

    // Channel and Divisor must stay declared before the scales: members are initialized in this
    // order, and the scales are looked up with them.
    std::size_t Channel;
    std::size_t Divisor;
    bool Has;
    bool Ratio;
    double Scale;
    double Divisor_Scale;
};

// In 128 bits because 10^21 does not fit 64. An exponent of 0 or less gives 1.
Map_Sum Power_Of_Ten(int exponent) {
    Map_Sum power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// numerator / denominator to the nearest whole number, halves away from zero.
template <typename Integer>
Integer Divided_Rounded(Integer numerator, Integer denominator) {
    const bool negative = (numerator < 0) != (denominator < 0);
    const Integer n = numerator < 0 ? -numerator : numerator;
    const Integer d = denominator < 0 ? -denominator : denominator;
    // Adding half the denominator before the division rounds: 5 / 2 becomes (10 + 2) / 4 = 3, and
    // 7 / 3 becomes (14 + 3) / 6 = 2. Signs are taken off first, so -5 / 2 gives -3. The doubled
    // numerator plus the denominator must fit Integer.
    const Integer quotient = (2 * n + d) / (2 * d);
    return negative ? -quotient : quotient;
}

// A ratio's quotient is kept to 10^-(Ratio_Decimals + Ratio_Extra_Decimals): its dividend
// times 10 to this many (with the divisor's decimals less the dividend's) must stay summable
// over 2^40 frames.
constexpr int Max_Ratio_Exponent = 21;
// Below this a quotient of samples rounds to 0 whatever they are.
constexpr int Min_Ratio_Exponent = -6;
// Up to this the dividend times its power, doubled, fits 64 bits: the common case, faster.
constexpr int Max_Fast_Ratio_Exponent = 14;

// Z of a frame as a whole number in units of 10^-Sum_Decimals: a channel's raw sample, or a
// ratio's quotient rounded at Ratio_Extra_Decimals past the shown decimals.
struct Exact_Z {
    Exact_Z(const Map_Z& z, const Config_Records& records)
        : Channel(z.Channel.value_or(0)),
          Divisor(z.Divided_By.value_or(0)),
          Has(z.Channel.has_value()),
          Ratio(z.Divided_By.has_value()) {
        // A channel's raw samples are whole numbers in its own decimals already, so they are
        // summed as they are and Exponent is not used.
        if (!Ratio) {
            Sum_Decimals = Decimals_Of(records, Channel);
            return;
        }
        // Z = (a / 10^da) / (b / 10^db): in units of 10^-Sum_Decimals, a * 10^Exponent / b. A
        // divisor with many more decimals than the dividend makes large quotients: fewer
        // extra digits then, none past the sums' room.
        const int shift = Decimals_Of(records, Divisor) - Decimals_Of(records, Channel);
        // A dividend with 1 decimal and a divisor with 2 give shift 1, all 9 extra digits, 12
        // decimals and Exponent 13: samples 100 and 400 (10.0 / 4.00) make 100 * 10^13 / 400 = 2.5
        // * 10^12, which is 2.5. At shift 15 only 3 extra digits remain and Exponent is 21.
        Sum_Decimals = Ratio_Decimals + std::clamp(Max_Ratio_Exponent - Ratio_Decimals - shift, 0,
                                                   Ratio_Extra_Decimals);
        Exponent = shift + Sum_Decimals;
        // From shift 19 on, even no extra digits leave Exponent above 21. At 21 the largest
        // dividend, 32768 * 10^21, summed over 2^40 frames is about 3.6 * 10^37, below the 1.7 *
        // 10^38 that 128 signed bits hold.
        Too_Large = Exponent > Max_Ratio_Exponent;
        if (Exponent >= 0) {
            Power = Power_Of_Ten(std::min(Exponent, Max_Ratio_Exponent));
        } else {
            // With a negative Exponent Power belongs to the divisor. The limits here and above
            // only keep Power in range: Of does not use it for an Exponent beyond them.
            Power = Power_Of_Ten(std::min(-Exponent, -Min_Ratio_Exponent));
        }
    }

    bool Of(const std::int16_t* frame, Map_Sum& z) const {
        if (!Has) {
            return false;
        }
        if (!Ratio) {
            z = frame[Channel];
            return true;
        }
        const std::int16_t divisor = frame[Divisor];
        if (divisor == 0) {
            return false;
        }
        // Still a Z, so the frame is counted. Below -6 the quotient is at most 32768 / 10^7, which
        // rounds to 0 anyway; for a ratio too large the 0 is a filler, and Z_Mean gives no mean.
        if (Exponent < Min_Ratio_Exponent || Too_Large) {
            z = 0;
        } else if (Exponent < 0) {
            z = Divided_Rounded(Map_Sum{frame[Channel]}, Map_Sum{divisor} * Power);
        } else if (Exponent <= Max_Fast_Ratio_Exponent) {
            // 32768 * 10^14 doubled is about 6.6 * 10^18, within the 9.2 * 10^18 of 64 bits.
            z = Divided_Rounded(frame[Channel] * static_cast<std::int64_t>(Power),
                                std::int64_t{divisor});
        } else {
            z = Divided_Rounded(frame[Channel] * Power, Map_Sum{divisor});
        }
        return true;
    }

    std::size_t Channel;
    std::size_t Divisor;
    bool Has;
    bool Ratio;
    int Sum_Decimals = 0;
    int Exponent = 0;
    Map_Sum Power = 1;
    bool Too_Large = false;
};

// Whether every channel the map or view reads is in the frame; else nothing is read.
bool In_Frame(const Plot_Recording& recording, std::size_t x, std::size_t y, const Map_Z& z) {
    // A missing Z channel is tested as channel 0, which is in the frame whenever x is, so it does
    // not change the answer. A recording without entries always fails.
    const std::size_t n = recording.Entries;
    return x < n && y < n && z.Channel.value_or(0) < n && z.Divided_By.value_or(0) < n;
}

}  // namespace

// Averages and drops the extra digits in a single division, as rounding twice could shift a half.
// Ratios 1.001 and 1.002 sum to 2003 * 10^9 at 12 decimals; divided by 2 * 10^9 that is 1001.5, so
// 1002, shown as 1.002.
std::optional<Map_Sum> XY_Map::Z_Mean(const Map_Cell& cell) const {
    if (cell.Z_Frames == 0 || Z_Too_Large) {
        return std::nullopt;
    }
    return Divided_Rounded(cell.Z_Sum,
                           Map_Sum{cell.Z_Frames} * Power_Of_Ten(Z_Sum_Decimals - Z_Decimals));
}

std::vector<double> Round_Edges(std::int32_t least, std::int32_t greatest, int decimals, int bins) {
    if (greatest < least) {
        std::swap(least, greatest);
    }
    // One raw step to either side: a constant 50 with 1 decimal gets the edges 4.9 and 5.1.
    // Widened to 64 bits first, so the step cannot overflow.
    if (least == greatest) {
        return {Decimal_Value(std::int64_t{least} - 1, decimals),
                Decimal_Value(std::int64_t{greatest} + 1, decimals)};
    }
    // In raw units, exactly: the smallest step of 1, 2 or 5 times a power of ten whose bins
    // cover the span.
    const std::int64_t span = std::int64_t{greatest} - least;
    const std::int64_t parts = std::max(bins, 1);
    std::int64_t step = 0;
    // Tries 1, 2, 5, 10, 20, 50 and so on until enough steps cover the span. For 13 to 150 in 12
    // bins the span is 137: 10 * 12 = 120 is too little, 20 * 12 = 240 will do, so the step is 20.
    for (std::int64_t power = 1; step == 0; power *= 10) {
        for (const std::int64_t factor : {1, 2, 5}) {
            if (factor * power * parts >= span) {
                step = factor * power;
                break;
            }
        }
    }
    // Division in C++ cuts toward zero, so negative values need their own branch: -5 by steps of
    // 20 gives -1, not 0.
    const auto floor_of = [step](std::int64_t value) {
        return value >= 0 ? value / step : -((-value + step - 1) / step);
    };
    const std::int64_t from = floor_of(least);
    // The ceiling, as the negated floor of the negated value: 150 by steps of 20 gives 8. With 13
    // as the least, the edges run from 0 to 160.
    const std::int64_t to = std::max(-floor_of(-std::int64_t{greatest}), from + 1);
    std::vector<double> edges;
    for (std::int64_t k = from; k <= to; ++k) {
        // Each edge is made from its own whole multiple, so no rounding error builds up from edge
        // to edge.
        edges.push_back(Decimal_Value(k * step, decimals));
    }
    return edges;
}

std::optional<std::vector<double>> Parse_Edges(std::string_view text) {
    std::vector<double> edges;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of(",; ", at);
        const std::string_view number =
            text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        // Separators in a row or at either end leave empty pieces, so "800, 1000," reads as two
        // numbers.
        if (number.empty()) {
            continue;
        }
        double value = 0.0;
        const auto [stop, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // The stop test refuses trailing characters, as in "12a"; the finite test is needed
        // because from_chars also reads "inf" and "nan".
        if (error != std::errc() || stop != number.data() + number.size() ||
            !std::isfinite(value) || (!edges.empty() && value <= edges.back())) {
            return std::nullopt;
        }
        edges.push_back(value);
    }
    if (edges.size() < 2 || edges.size() > Max_Map_Bins + 1) {
        return std::nullopt;
    }
    return edges;
}

XY_Map Build_XY_Map(const Plot_Recording& recording, const Config_Records& records, Map_Axis x,
                    Map_Axis y, Map_Z z, std::int64_t first, std::int64_t count,
                    Progress_Outlet& progress) {
    XY_Map map{std::move(x), std::move(y), z, {}};
    // An axis with fewer than two edges has no bins, which leaves no cells and ends the build
    // below before any reading.
    map.Cells.resize(map.X_Bins() * map.Y_Bins());
    const Exact_Z z_of(z, records);
    // Set before the early return, so that a map without frames still states its decimals.
    map.Z_Sum_Decimals = z_of.Sum_Decimals;
    map.Z_Decimals = z.Divided_By ? Ratio_Decimals : z_of.Sum_Decimals;
    map.Z_Too_Large = z_of.Too_Large;
    if (map.Cells.empty() || !In_Frame(recording, map.X.Channel, map.Y.Channel, z)) {
        return map;
    }
    // First is limited before count, which depends on it: of 100 frames, first 90 and count 50
    // become 90 and 10. Negative values become 0.
    first = std::clamp<std::int64_t>(first, 0, recording.Frames);
    count = std::clamp<std::int64_t>(count, 0, recording.Frames - first);
    const Sample_Places x_bins = Bins_Of(map.X, Scale_Of(records, map.X.Channel));
    const Sample_Places y_bins = Bins_Of(map.Y, Scale_Of(records, map.Y.Channel));
    const std::size_t n = recording.Entries;
    const std::size_t columns = map.X_Bins();
    Read_Frames(
        recording, first, count, progress,
        [&](const std::int16_t* frames, std::size_t frame_count) {
            for (std::size_t f = 0; f < frame_count; ++f) {
                const std::int16_t* frame = frames + f * n;
                const std::int32_t bx = x_bins[static_cast<std::uint16_t>(frame[map.X.Channel])];
                const std::int32_t by = y_bins[static_cast<std::uint16_t>(frame[map.Y.Channel])];
                // A frame must be inside both axes to count at all, even in Frames.
                if (bx < 0 || by < 0) {
                    continue;
                }
                Map_Cell& cell = map.Cells[static_cast<std::size_t>(by) * columns +
                                           static_cast<std::size_t>(bx)];
                ++cell.Frames;
                Map_Sum value = 0;
                if (z_of.Of(frame, value)) {
                    ++cell.Z_Frames;
                    cell.Z_Sum += value;  // 0 for a ratio too large to sum
                }
            }
        });
    return map;
}

XY_Grid Build_XY_Grid(const Plot_Recording& recording, const Config_Records& records,
                      const XY_View& view, std::int64_t first, std::int64_t count,
                      Progress_Outlet& progress) {
    XY_Grid grid;
    // A picture has at least one pixel, even when the view gives no size.
    grid.Width = std::max(view.Width, 1);
    grid.Height = std::max(view.Height, 1);
    const auto pixels =
        static_cast<std::size_t>(grid.Width) * static_cast<std::size_t>(grid.Height);
    grid.Frames.assign(pixels, 0);
    // Sized only when there is a Z; the loop below tests Z_Sums for being empty to know whether to
    // read one.
    if (view.Z.Channel) {
        grid.Z_Sums.assign(pixels, 0.0F);
        grid.Z_Frames.assign(pixels, 0);
    }
    if (!In_Frame(recording, view.X, view.Y, view.Z)) {
        return grid;
    }
    first = std::clamp<std::int64_t>(first, 0, recording.Frames);
    count = std::clamp<std::int64_t>(count, 0, recording.Frames - first);
    const Sample_Places columns =
        Pixels_Of(view.X_Least, view.X_Greatest, grid.Width, Scale_Of(records, view.X), false);
    // Reversed, because row 0 is the top of the picture and takes Y's greatest value.
    const Sample_Places rows =
        Pixels_Of(view.Y_Least, view.Y_Greatest, grid.Height, Scale_Of(records, view.Y), true);
    const Z_Reader z_of(view.Z, records);
    const std::size_t n = recording.Entries;
    Read_Frames(recording, first, count, progress,
                [&](const std::int16_t* frames, std::size_t frame_count) {
                    for (std::size_t f = 0; f < frame_count; ++f) {
                        const std::int16_t* frame = frames + f * n;
                        const std::int32_t column =
                            columns[static_cast<std::uint16_t>(frame[view.X])];
                        const std::int32_t row = rows[static_cast<std::uint16_t>(frame[view.Y])];
                        if (column < 0 || row < 0) {
                            continue;
                        }
                        const std::size_t at =
                            static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.Width) +
                            static_cast<std::size_t>(column);
                        // The pixel's count is raised first and then compared, so Most is right
                        // after each frame and needs no second pass.
                        grid.Most = std::max(grid.Most, ++grid.Frames[at]);
                        double value = 0.0;
                        if (!grid.Z_Sums.empty() && z_of.Of(frame, value)) {
                            grid.Z_Sums[at] += static_cast<float>(value);
                            ++grid.Z_Frames[at];
                        }
                    }
                });
    return grid;
}

}  // namespace converter
