#include "converter/core/plot/XY_Map.h"

#include <gtest/gtest.h>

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
            std::vector<double> z_sums(9, 0.0);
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
                    z_sums[at] +=
                        z.Divided_By ? (frame[1] / 100.0) / (frame[2] / 100.0) : frame[1] / 100.0;
                }
            }
            for (std::size_t y = 0; y < 3; ++y) {
                for (std::size_t x = 0; x < 3; ++x) {
                    const Map_Cell& cell = map.At(x, y);
                    const std::size_t at = y * 3 + x;
                    EXPECT_EQ(cell.Frames, cell_frames[at]) << x << "," << y;
                    EXPECT_EQ(cell.Z_Frames, z_frames[at]) << x << "," << y;
                    EXPECT_NEAR(cell.Z_Sum, z_sums[at], 1e-6 * (1 + std::abs(z_sums[at])));
                    EXPECT_EQ(cell.Z_Mean().has_value(), z_frames[at] > 0);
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
    EXPECT_EQ(Round_Edges(800, 3100, 12),
              (std::vector<double>{800, 1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400, 2600, 2800,
                                   3000, 3200}));
    EXPECT_EQ(Round_Edges(0.21, 0.48, 6),
              (std::vector<double>{0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5}));
    EXPECT_EQ(Round_Edges(5, 5, 4), (std::vector<double>{5, 5.5, 6}));  // a constant channel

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
    map.Cells = {{4, 4, 10.0}, {0, 0, 0.0}};
    Config_Records records(3);
    records[1].Prec = 2;
    const auto lines = Map_Lines(map, {"RPM", "Gas", "Petrol"}, records, "Frames", ',');
    EXPECT_EQ(Lines_Text(lines, ';'),
              "Gas \\ RPM;1000-2000;2000-3000\n"
              "0-2,5;2,50;\n"
              "\n"
              "Frames;1000-2000;2000-3000\n"
              "0-2,5;4;0\n");
    map.Z = {};
    EXPECT_EQ(Lines_Text(Map_Lines(map, {"RPM", "Gas"}, records, "Frames", '.'), ';'),
              "Frames: Gas \\ RPM;1000-2000;2000-3000\n0-2.5;4;0\n");
    EXPECT_EQ(Z_Caption({1, 2}, {"RPM", "Gas", "Petrol"}), "Gas / Petrol");
    // A cell holding the separator or a quote is quoted, so that the cells split back.
    EXPECT_EQ(Lines_Text(Map_Lines(map, {"RPM, 1/min", "Gas \"x\""}, records, "Frames", '.'), ' '),
              "\"Frames: Gas \"\"x\"\" \\ RPM, 1/min\" 1000-2000 2000-3000\n0-2.5 4 0\n");
}

}  // namespace
}  // namespace converter
