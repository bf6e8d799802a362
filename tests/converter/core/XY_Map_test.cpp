#include "converter/core/plot/XY_Map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/plot/Map_Table.h"
#include "tests/converter/core/Converter_Fixture.h"

namespace converter {
namespace {

using test_support::Recording_Outlets;
using test_support::Samples;
using test_support::Temp_Folder;

// RPM (no decimals), gas and petrol times (two decimals).
const std::string Three_Channels =
    "[LOG]\r\nQuantity_GEN=3\r\n[GEN]\r\n1_Name=RPM\r\n1_Prec=0\r\n2_Name=Gas\r\n2_Prec=2\r\n"
    "3_Name=Petrol\r\n3_Prec=2\r\n";

struct Fixture {
    explicit Fixture(const std::vector<std::int16_t>& samples) {
        Request.Recording = Folder / "trip.osc";
        Request.Configuration = Folder.Write("KV_ECU.cfg", Three_Channels);
        Request.Channels = Load_Configuration(Request.Configuration);
        Request.Language_Folder = Folder.Path();
        Folder.Write("trip.osc", Samples(samples));
    }
    Temp_Folder Folder;
    Conversion_Request Request;
};

// Which bin a value falls in by the definition, or -1.
int Direct_Bin(const std::vector<double>& edges, double value) {
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const bool last = i + 2 == edges.size();
        if (value >= edges[i] && (value < edges[i + 1] || (last && value == edges[i + 1]))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Every cell's frames and Z mean equal a direct binning of the frames, values on the edges
// among them (an edge belongs to the bin above it, the last edge to the last bin), values
// outside in no cell; Z a channel, a ratio (frames with a zero divisor left out of the mean), or
// nothing; over a range of the frames.
TEST(XY_Map, CellsEqualADirectBinning) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> rpm(600, 4200);
    std::uniform_int_distribution<int> time(0, 800);
    std::vector<std::int16_t> samples;
    const int frames = 20000;
    for (int f = 0; f < frames; ++f) {
        // Every tenth frame right on an edge.
        const int speed = f % 10 == 0 ? 1000 * (1 + f % 4) : rpm(random);
        samples.insert(samples.end(), {static_cast<std::int16_t>(speed),
                                       static_cast<std::int16_t>(f % 7 == 0 ? 250 : time(random)),
                                       static_cast<std::int16_t>(f % 13 == 0 ? 0 : time(random))});
    }
    samples.push_back(1);  // a cut frame
    Fixture fixture(samples);
    const Plot_Recording recording = Open_Plot_Recording(fixture.Request);
    const Config_Records& records = fixture.Request.Channels;

    const std::vector<double> x_edges = {1000, 2000, 3000, 4000};
    const std::vector<double> y_edges = {0, 2.5, 5, 7.5};
    const Map_Z zs[] = {{}, {1, std::nullopt}, {1, 2}};
    for (const Map_Z& z : zs) {
        for (const auto& [first, count] : {std::pair{0, frames}, std::pair{333, 5000}}) {
            SCOPED_TRACE(std::to_string(z.Channel.has_value()) +
                         std::to_string(z.Divided_By.has_value()) + " from " +
                         std::to_string(first));
            Recording_Outlets outlets;
            const XY_Map map = Build_XY_Map(recording, records, {0, x_edges}, {1, y_edges}, z,
                                            first, count, outlets);
            ASSERT_EQ(map.X_Bins(), 3u);
            ASSERT_EQ(map.Y_Bins(), 3u);
            std::vector<std::int64_t> cell_frames(9, 0);
            std::vector<std::int64_t> z_frames(9, 0);
            std::vector<std::int64_t> z_sums(9, 0);
            for (int f = first; f < first + count; ++f) {
                const std::int16_t* frame = &samples[static_cast<std::size_t>(f) * 3];
                const int bx = Direct_Bin(x_edges, frame[0]);
                const int by = Direct_Bin(y_edges, frame[1] / 100.0);
                if (bx < 0 || by < 0) {
                    continue;
                }
                const auto at = static_cast<std::size_t>(by * 3 + bx);
                ++cell_frames[at];
                if (z.Channel && (!z.Divided_By || frame[2] != 0)) {
                    ++z_frames[at];
                    // A channel's raw samples; a ratio's quotients (both not negative here) to
                    // 12 decimals, halves up.
                    const std::int64_t scaled = std::int64_t{frame[1]} * 1'000'000'000'000;
                    z_sums[at] +=
                        z.Divided_By ? (2 * scaled + frame[2]) / (2 * frame[2]) : frame[1];
                }
            }
            for (std::size_t y = 0; y < 3; ++y) {
                for (std::size_t x = 0; x < 3; ++x) {
                    const Map_Cell& cell = map.At(x, y);
                    const std::size_t at = y * 3 + x;
                    EXPECT_EQ(cell.Frames, cell_frames[at]) << x << "," << y;
                    EXPECT_EQ(cell.Z_Frames, z_frames[at]) << x << "," << y;
                    EXPECT_TRUE(cell.Z_Sum == z_sums[at]) << x << "," << y;
                    EXPECT_EQ(map.Z_Mean(cell).has_value(), z_frames[at] > 0);
                }
            }
        }
    }

    // The picture's grid holds every frame inside once.
    XY_View view;
    view.X = 0;
    view.Y = 1;
    view.Z = {2, std::nullopt};
    view.X_Least = 600;
    view.X_Greatest = 4200;
    view.Y_Least = 0;
    view.Y_Greatest = 8;
    view.Width = 37;
    view.Height = 23;
    Recording_Outlets outlets;
    const XY_Grid grid = Build_XY_Grid(recording, records, view, 0, frames, outlets);
    std::int64_t total = 0;
    for (const std::uint32_t on_pixel : grid.Frames) {
        total += on_pixel;
    }
    EXPECT_EQ(total, frames);
    ASSERT_EQ(grid.Z_Frames.size(), grid.Frames.size());
    std::int64_t with_z = 0;
    for (const std::uint32_t on_pixel : grid.Z_Frames) {
        with_z += on_pixel;
    }
    EXPECT_EQ(with_z, frames);  // Z a channel: every frame has one
}

TEST(XY_Map, RoundAndParsedEdges) {
    // Raw samples of a channel with decimals: steps of 1, 2 or 5, exact where the range
    // divides evenly, never finer than the channel's own step, each edge the double of its
    // decimal value.
    struct Round_Case {
        std::int32_t Least;
        std::int32_t Greatest;
        int Decimals;
        int Bins;
        std::vector<double> Edges;
    };
    const Round_Case round_cases[] = {
        {800,
         3100,
         0,
         12,
         {800, 1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400, 2600, 2800, 3000, 3200}},
        {21, 48, 2, 6, {0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5}},
        {0, 100, 0, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},  // an exact step
        {0, 1000, 3, 10, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
        {0, 3, 0, 12, {0, 1, 2, 3}},  // no bin narrower than one step of the channel
        {-5, 5, 1, 12, {-0.5, -0.4, -0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3, 0.4, 0.5}},
        {5, 5, 0, 4, {4, 6}},  // a constant channel: one bin around its value
        {-32768, -32768, 0, 12, {-32769, -32767}},
        {146, 146, 28, 12, {1.45e-26, 1.47e-26}},
        {-32768, 32767, 0, 12, {-40000, -30000, -20000, -10000, 0, 10000, 20000, 30000, 40000}},
    };
    for (const Round_Case& c : round_cases) {
        EXPECT_EQ(Round_Edges(c.Least, c.Greatest, c.Decimals, c.Bins), c.Edges)
            << c.Least << " to " << c.Greatest << " with " << c.Decimals << " decimals";
    }

    struct Case {
        const char* Text;
        std::optional<std::vector<double>> Edges;
    };
    const Case cases[] = {
        {"800,1000,1500", std::vector<double>{800, 1000, 1500}},
        {"0; 2.5; 5", std::vector<double>{0, 2.5, 5}},
        {"-1 0 1", std::vector<double>{-1, 0, 1}},
        {"5", std::nullopt},
        {"1,1,2", std::nullopt},
        {"2,1", std::nullopt},
        {"1,x", std::nullopt},
        {"", std::nullopt},
    };
    std::string many;
    for (std::size_t i = 0; i <= Max_Map_Bins + 1; ++i) {
        many += std::to_string(i) + " ";
    }
    EXPECT_EQ(Parse_Edges(many), std::nullopt);  // more bins than a sheet should take
    many.erase(many.rfind(' ', many.size() - 2));
    EXPECT_EQ(Parse_Edges(many)->size(), Max_Map_Bins + 1);
    for (const Case& c : cases) {
        EXPECT_EQ(Parse_Edges(c.Text), c.Edges) << c.Text;
    }
}

// The map's table: X bins across, Y bins down, Z's mean in its decimals, then the frames.
TEST(XY_Map, TableOfTheMap) {
    XY_Map map;
    map.X = {0, {1000, 2000, 3000}};
    map.Y = {1, {0, 2.5}};
    map.Z = {1, std::nullopt};
    map.Z_Decimals = 2;
    map.Z_Sum_Decimals = 2;
    map.Cells = {{4, 4, 1000}, {0, 0, 0}};
    Config_Records records(3);
    records[1].Prec = 2;
    const Map_Texts texts{"Frames", "too large"};
    const auto lines = Map_Lines(map, {"RPM", "Gas", "Petrol"}, records, texts, ',');
    EXPECT_EQ(Lines_Text(lines, ';'),
              "Gas \\ RPM;1000-2000;2000-3000\n"
              "0,00-2,50;2,50;\n"
              "\n"
              "Frames;1000-2000;2000-3000\n"
              "0,00-2,50;4;0\n");
    map.Z = {};
    EXPECT_EQ(Lines_Text(Map_Lines(map, {"RPM", "Gas"}, records, texts, '.'), ';'),
              "Frames: Gas \\ RPM;1000-2000;2000-3000\n0.00-2.50;4;0\n");
    EXPECT_EQ(Z_Caption({1, 2}, {"RPM", "Gas", "Petrol"}), "Gas / Petrol");
    // A cell holding the separator or a quote is quoted, so that the cells split back; one
    // with a quote and no separator too.
    EXPECT_EQ(Lines_Text(Map_Lines(map, {"RPM, 1/min", "Gas \"x\""}, records, texts, '.'), ' '),
              "\"Frames: Gas \"\"x\"\" \\ RPM, 1/min\" 1000-2000 2000-3000\n0.00-2.50 4 0\n");
    EXPECT_EQ(Lines_Text({{{"Gas \"x\"", std::nullopt, 0}, {"1", 1.0, 0}}}, ';'),
              "\"Gas \"\"x\"\"\";1\n");
}

// Edges read as plain decimals in the channel's decimals, never with an exponent, more digits
// only where an edge needs them to be itself.
TEST(XY_Map, EdgesArePlainDecimals) {
    struct Case {
        double Edge;
        int Decimals;
        const char* Text;
    };
    const Case cases[] = {
        {0.0001, 4, "0,0001"},
        {1e-4, 0, "0,0001"},
        {3e-31, 31, "0,0000000000000000000000000000003"},
        {1.46e-26, 28, "0,0000000000000000000000000146"},
        {2500, 0, "2500"},
        {2500, 2, "2500,00"},
        {-0.5, 1, "-0,5"},
        {-0.0, 1, "0,0"},
        {0.25, 1, "0,25"},  // finer than the channel: as typed
        {1e20, 0, "100000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Edge_Text(c.Edge, c.Decimals, ','), c.Text) << c.Edge;
    }
}

// A map's means come from integer sums and round halves away from zero, a ratio's from
// quotients kept with digits to spare; a mean past any sensible size is shown whole or says
// why it has none, never wrapped.
TEST(XY_Map, MeansRoundExactly) {
    struct Case {
        const char* Name;
        int Dividend_Decimals;
        int Divisor_Decimals;
        std::vector<std::int16_t> Samples;  // (X, dividend, divisor) per frame
        std::optional<std::size_t> Divided_By;
        std::string Mean;
    };
    const Case cases[] = {
        {"5.56 and 5.93", 2, 2, {1, 556, 1, 1, 593, 1}, std::nullopt, "5.75"},
        {"-5.56 and -5.93", 2, 2, {1, -556, 1, 1, -593, 1}, std::nullopt, "-5.75"},
        {"1/1 and 1/200", 2, 2, {1, 100, 100, 1, 1, 200}, 2, "0.503"},
        {"-1/1 and -1/200", 2, 2, {1, -100, 100, 1, 1, -200}, 2, "-0.503"},
        {"1/3 and 2/3", 0, 0, {1, 1, 3, 1, 2, 3}, 2, "0.500"},
        {"a 12-decimal divisor", 0, 12, {1, 5, 4, 1, 5, 4}, 2, "1250000000000.000"},
        {"at the sums' edge", 0, 18, {1, 32767, 1, 1, 32767, 1}, 2, "32767000000000000000000.000"},
        {"a 20-decimal divisor", 0, 20, {1, 5, 4, 1, 5, 4}, 2, "too large"},
        {"a 30-decimal dividend", 30, 0, {1, 5, 4, 1, 5, 4}, 2, "0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Temp_Folder folder;
        Conversion_Request request;
        request.Recording = folder / "trip.osc";
        request.Configuration = folder.Write(
            "KV_ECU.cfg",
            "[LOG]\r\nQuantity_GEN=3\r\n[GEN]\r\n1_Name=RPM\r\n2_Name=Gas\r\n"
            "2_Prec=" +
                std::to_string(c.Dividend_Decimals) +
                "\r\n3_Name=Petrol\r\n3_Prec=" + std::to_string(c.Divisor_Decimals) + "\r\n");
        request.Channels = Load_Configuration(request.Configuration);
        folder.Write("trip.osc", Samples(c.Samples));
        const Plot_Recording recording = Open_Plot_Recording(request);
        Recording_Outlets outlets;
        const XY_Map map = Build_XY_Map(recording, request.Channels, {0, {0, 2}}, {0, {0, 2}},
                                        {1, c.Divided_By}, 0, recording.Frames, outlets);
        const auto lines = Map_Lines(map, {"RPM", "Gas", "Petrol"}, request.Channels,
                                     {"Frames", "too large"}, '.');
        ASSERT_GE(lines.size(), 2u);
        ASSERT_GE(lines[1].size(), 2u);
        const Table_Cell& cell = lines[1][1];
        EXPECT_EQ(cell.Text, c.Mean);
        if (cell.Number) {
            // A workbook holds the value as shown: the double nearest to its text.
            EXPECT_EQ(*cell.Number, std::strtod(c.Mean.c_str(), nullptr));
        }
    }
}

}  // namespace
}  // namespace converter
