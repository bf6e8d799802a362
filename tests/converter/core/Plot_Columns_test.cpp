/*
 * Checks the lowest and highest sample that a plot draws in each of its columns, and the value
 * shown under the cursor. The first two tests write samples to a file, summarize it in blocks of
 * frames and compare Column_Extents with a plain scan over the samples in memory. Close in, the
 * columns come from the frames themselves; far out, or while the summary is still growing, they
 * come from its blocks, so the expected range is widened to block borders. The last test converts
 * a recording and rebuilds the table's lines from frames read through Frame_Reader.
 */
#include "converter/core/plot/Plot_Columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/plot/Summarize.h"
#include "converter/core/table/Fixed_Point.h"
#include "platform/Files.h"
#include "tests/converter/core/Converter_Fixture.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Read_Bytes;
using test_support::Recording_Outlets;
using test_support::Samples;
using test_support::Temp_Folder;

// A recording on disk with its open file, its reader and its finished summary. The members depend
// on their order: File is opened from Path, and Source and Reader take File's pointer, so File
// must be declared before them and live as long as they are used. Source counts samples while
// Reader counts frames: 60000 samples in 3 channels are 20000 frames.
struct Plot_Source {
    Plot_Source(const Temp_Folder& folder, const std::vector<std::int16_t>& samples,
                std::size_t channels)
        : Path(folder.Write("plot.osc", Samples(samples))),
          File(platform::Open_Regular_File(Path)),
          Source{File.get(), Path, 0, static_cast<std::int64_t>(samples.size()), channels},
          Reader(File.get(), Path, 0, channels,
                 static_cast<std::int64_t>(samples.size() / channels)) {
        Recording_Outlets outlet;
        Progress_Stepper progress(outlet, Reader.Frames());
        Summary = Summarize(Source, progress);
    }
    std::string Path;
    platform::Open_File File;
    Frame_Source Source;
    Frame_Reader Reader;
    // Holds a first value only because the constructor's body, not its initializer list, computes
    // the real summary once Source is ready.
    Recording_Summary Summary{1};
};

// Close in, each column holds exactly its frames' extremes; far out, the extremes of the summary's
// blocks its frames fall in, which hold its frames' extremes.
TEST(Plot_Columns, ColumnsHoldTheirFramesAtEveryZoom) {
    Temp_Folder folder;
    std::mt19937 random(20);
    std::uniform_int_distribution<int> value(-32768, 32767);
    const std::size_t n = 3;
    std::vector<std::int16_t> samples(n * 20000);
    for (auto& sample : samples) {
        sample = static_cast<std::int16_t>(value(random));
    }
    const Plot_Source plot(folder, samples, n);
    const auto scan = [&](std::size_t channel, std::int64_t a, std::int64_t b) {
        // Starts with the limits swapped, so the first sample scanned replaces both. The range
        // runs from a up to but not including b.
        Min_Max extent{32767, -32768};
        for (std::int64_t frame = a; frame < b; ++frame) {
            const auto sample = samples[static_cast<std::size_t>(frame) * n + channel];
            extent.Min = std::min(extent.Min, sample);
            extent.Max = std::max(extent.Max, sample);
        }
        return extent;
    };
    struct Case {
        double First;
        double End;
        std::size_t Columns;
    };
    const Case cases[] = {
        {0, 20000, 400},    // the whole recording: 50 frames a column, read
        {0, 20000, 100},    // 200 frames a column: from the summary
        {1234, 1244, 500},  // ten frames over 500 columns
        {19990, 20000, 7}, {5000.5, 9000.25, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.First << " to " << c.End << " in " << c.Columns);
        // The channels in another order than the frame's.
        const std::vector<std::size_t> channels{2, 0, 1};
        const auto all =
            Column_Extents(plot.Summary, plot.Reader, channels, c.First, c.End, c.Columns);
        ASSERT_EQ(all.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            // The result follows the order of the channels asked for, not that of the frame:
            // all[0] belongs to channel 2 here.
            const std::size_t channel = channels[i];
            const auto& extents = all[i];
            ASSERT_EQ(extents.size(), c.Columns);
            const double per = (c.End - c.First) / static_cast<double>(c.Columns);
            for (std::size_t column = 0; column < c.Columns; ++column) {
                const auto a =
                    static_cast<std::int64_t>(c.First + per * static_cast<double>(column));
                // A column covers at least one frame. With ten frames over 500 columns each is
                // 0.02 frames wide, so about fifty neighbouring columns show the same frame.
                const auto b = std::max(
                    a + 1,
                    static_cast<std::int64_t>(c.First + per * static_cast<double>(column + 1)));
                const Min_Max exact = scan(channel, a, b);
                // Below 64 frames a column, the size of a summary block here, the extremes must be
                // exact: 20000 frames in 400 columns are 50 each. In 100 columns they are 200
                // each, and the blocks answer.
                if (per < 64) {
                    ASSERT_EQ(extents[column], exact) << "column " << column;
                } else {
                    // Widens the column to whole blocks. Column 1 of the 100 covers frames 200 to
                    // 399, so the scan runs from 192 up to 448. The last column would reach 20032
                    // and is cut to the 20000 frames there are.
                    const std::int64_t block_a = a / 64 * 64;
                    const std::int64_t block_b =
                        std::min<std::int64_t>((b - 1) / 64 * 64 + 64, 20000);
                    ASSERT_EQ(extents[column], scan(channel, block_a, block_b))
                        << "column " << column;
                    // Whatever the blocks add, a column may only grow beyond its own frames'
                    // extremes, never hide a peak.
                    ASSERT_LE(extents[column].Min, exact.Min);
                    ASSERT_GE(extents[column].Max, exact.Max);
                }
            }
        }
    }
}

// A summary still being built draws what it holds, in its blocks; the columns past it stay empty.
TEST(Plot_Columns, PartOfTheSummaryDrawsWhatItHolds) {
    Temp_Folder folder;
    const std::size_t n = 2;
    std::vector<std::int16_t> samples(n * 100000);  // read in four blocks
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The subtraction is unsigned and wraps below zero; the cast to 16 bits brings back the
        // negative value, so the samples run from -30000 to 29999.
        samples[i] = static_cast<std::int16_t>((i * 7919) % 60000 - 30000);
    }
    const Plot_Source plot(folder, samples, n);
    std::vector<Recording_Summary> parts;
    Recording_Outlets outlet;
    Progress_Stepper progress(outlet, 100000);
    // Summarizes the same source a second time, now keeping the parts handed out on the way; at
    // least two are needed for the test to see the summary grow.
    Summarize(plot.Source, progress,
              {20000, [&](Recording_Summary part) { parts.push_back(std::move(part)); }});
    ASSERT_GE(parts.size(), 2u);
    const auto scan = [&](std::size_t channel, std::int64_t a, std::int64_t b) {
        // Starting from No_Extent, a range without frames compares equal to an empty column.
        Min_Max extent = No_Extent;
        for (std::int64_t frame = a; frame < b; ++frame) {
            const auto sample = samples[static_cast<std::size_t>(frame) * n + channel];
            extent.Min = std::min(extent.Min, sample);
            extent.Max = std::max(extent.Max, sample);
        }
        return extent;
    };
    const std::vector<std::size_t> channels{1, 0};
    for (const auto& part : parts) {
        SCOPED_TRACE(testing::Message() << part.Frames() << " frames");
        // The block size is asked of the part rather than assumed, as the expected ranges are
        // rounded to it.
        const std::int64_t size = part.Block_Frames(0);
        const auto drawn = Column_Extents(part, plot.Reader, channels, 0, 100000, 100);
        for (std::size_t i = 0; i < channels.size(); ++i) {
            for (std::size_t column = 0; column < 100; ++column) {
                const std::int64_t a = static_cast<std::int64_t>(column) * 1000;
                // Each column is 1000 frames wide, and a + 999 is its last frame. With blocks of
                // 64, column 3 would scan from 2944 up to 4032, or to the part's end if that comes
                // first. A column that starts past the end stays empty, although the reader could
                // supply its frames.
                const Min_Max expected =
                    a >= part.Frames()
                        ? No_Extent
                        : scan(channels[i], a / size * size,
                               std::min((a + 999) / size * size + size, part.Frames()));
                ASSERT_EQ(drawn[i][column], expected) << "column " << column;
            }
        }
    }
}

// The value a cursor reads for a row is the table's cell of that row, digit for digit.
TEST(Plot_Columns, ValueUnderTheCursorIsTheTablesCell) {
    Temp_Folder folder;
    converter::Converter_State state = Make_State(folder);
    folder.Write(
        "KV_ECU.cfg",
        "[LOG]\r\nQuantity_GEN=3\r\n[GEN]\r\n1_Name=RPM\r\n1_Prec=0\r\n1_Active=1\r\n"
        "2_Name=Gas\r\n2_Prec=2\r\n2_Active=1\r\n3_Name=TPS\r\n3_Prec=3\r\n3_Active=1\r\n");
    // Fills Config_Records from the file just written; the conversion and the Prec used for the
    // cells below both rest on it.
    Load_CFG(state);
    state.Settings.File_OSC_Name = "trip.osc";
    state.Settings.Launch_Excel = false;
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 3 * 50; ++i) {
        // From i = 69 on the value passes 32767 and wraps, 32859 becoming -32677, so the cells
        // cover both signs.
        samples.push_back(static_cast<std::int16_t>(i * 911 - 30000));
    }
    const std::string path = folder.Write("trip.osc", Samples(samples));
    Recording_Outlets outlets;
    ASSERT_EQ(Convert_Recording(state, outlets.Outlets()).Status, Convert_Status::Converted);
    const std::string table = Read_Bytes(folder / "trip.csv");

    platform::Open_File file(platform::Open_Regular_File(path));
    const Frame_Reader reader(file.get(), path, 0, 3, 50);
    std::size_t at = 0;
    for (int line = 0; line < 4; ++line) {
        at = table.find("\r\n", at) + 2;  // past the titles
    }
    for (std::int64_t row = 1; row <= 50; ++row) {
        const std::size_t end = table.find("\r\n", at);
        const std::string line = table.substr(at, end - at);
        at = end + 2;
        // Table rows count from 1 and frames from 0.
        const std::vector<std::int16_t> frame = reader.Read(row - 1, 1);
        std::string cells;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Each cell, the last one too, is followed by the separator, as in the table. Row 1
            // holds -30000, -29089 and -28178, which with 0, 2 and 3 decimals read
            // "-30000;-290,89;-28,178;".
            cells += Fixed_Point_Text(frame[channel], state.Config_Records[channel].Prec,
                                      state.Decimal_Separator) +
                     state.Field_Separator;
        }
        ASSERT_EQ(cells, line) << "row " << row;
    }
}

}  // namespace
}  // namespace converter
