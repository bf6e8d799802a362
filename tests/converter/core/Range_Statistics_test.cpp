/*
 * Checks the statistics of a frame range and the table made of them against values worked out
 * independently. A test writes a configuration and a recording of interleaved 16-bit samples to a
 * temporary folder, opens the recording through the request, runs Range_Statistics over some
 * channels and compares the result with a plain loop over the same samples. Later tests fill
 * Channel_Statistics by hand, to reach sums no small file could give and to fix the rounding and
 * the text of the table. The recording file must exist before it is opened, while the
 * configuration is written and loaded as the request is built.
 */
#include "converter/core/plot/Range_Statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/plot/Statistics_Table.h"
#include "tests/converter/core/Converter_Fixture.h"
#include "tests/support/Workbook_Check.h"

namespace converter {
namespace {

using test_support::Recording_Outlets;
using test_support::Samples;
using test_support::Temp_Folder;

// Builds a configuration whose channels are numbered from one, while the samples and statistics
// count them from zero. The decimals cycle with the number: channels 1, 2 and 3 get 1, 2 and 0 of
// them.
std::string Channels(std::size_t count) {
    std::string cfg = "[LOG]\r\nQuantity_GEN=" + std::to_string(count) + "\r\n[GEN]\r\n";
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string key = std::to_string(i);
        cfg += key + "_Name=C" + key + "\r\n" + key + "_Prec=" + std::to_string(i % 3) + "\r\n" +
               key + "_Active=1\r\n";
    }
    return cfg;
}

// Writes the configuration before loading it, because Load_Configuration reads it back from the
// path. The recording is named here but not created: the caller writes trip.osc before opening it.
Conversion_Request Request_In(const Temp_Folder& folder, std::size_t channels) {
    Conversion_Request request;
    request.Recording = folder / "trip.osc";
    request.Configuration = folder.Write("KV_ECU.cfg", Channels(channels));
    request.Channels = Load_Configuration(request.Configuration);
    request.Language_Folder = folder.Path();
    return request;
}

// What the statistics must be, summed the plain way over the integers.
struct Direct {
    // The starting values describe a range without frames: Least and Greatest sit at the opposite
    // ends of the 16-bit range, and -1 stands for no frame found yet.
    std::int64_t Frames = 0;
    std::int16_t Least = 32767;
    std::int16_t Greatest = -32768;
    std::int64_t Least_Frame = -1;
    std::int64_t Greatest_Frame = -1;
    std::int64_t Sum = 0;
    Square_Sum Squares = 0;
};

// Takes frames from first up to, but not including, first + count. The caller cuts count to the
// recording beforehand, since samples is indexed here without a check.
Direct Direct_Of(const std::vector<std::int16_t>& samples, std::size_t n, std::size_t channel,
                 std::int64_t first, std::int64_t count) {
    Direct direct;
    for (std::int64_t frame = first; frame < first + count; ++frame) {
        // Samples are interleaved, one per channel in each frame: with 14 channels, channel 3 of
        // frame 2 is at 2 * 14 + 3 = 31.
        const std::int16_t sample = samples[static_cast<std::size_t>(frame) * n + channel];
        ++direct.Frames;
        // The test for -1 lets the first frame count even when its sample equals the starting
        // value. Without it a channel at 32767 throughout would keep Least_Frame at -1. The strict
        // comparison keeps the earliest frame among equal extremes.
        if (direct.Least_Frame < 0 || sample < direct.Least) {
            direct.Least = sample;
            direct.Least_Frame = frame;
        }
        if (direct.Greatest_Frame < 0 || sample > direct.Greatest) {
            direct.Greatest = sample;
            direct.Greatest_Frame = frame;
        }
        direct.Sum += sample;
        // One square reaches at most 32768 * 32768 = 1,073,741,824, which std::int64_t holds
        // easily; the running total is kept in the wider Square_Sum.
        direct.Squares += static_cast<Square_Sum>(std::int64_t{sample} * sample);
    }
    return direct;
}

// Over ranges of small recordings of random samples (extremes and a cut last frame among them),
// every statistic equals the direct computation over the integers, and mean and deviation are
// those of the samples.
TEST(Range_Statistics, EqualADirectComputation) {
    struct Case {
        std::size_t Channels;
        std::int64_t Frames;
        std::int64_t First;
        std::int64_t Count;  // past the end: cut to the recording
    };
    // Several ranges sit on edges. With 14 channels, frame 4681 starts at sample 65,534 and so
    // lies across sample 65,536. Frames 65,530 to 69,999 stop one short of the end of 70,001. From
    // frame 499 of 500 one frame is left of the ten asked for, and from frame 100 of 40,000 there
    // are 39,900.
    const Case cases[] = {
        {1, 1, 0, 1},         {3, 100, 0, 100},        {3, 100, 17, 40},  {14, 30000, 0, 30000},
        {14, 30000, 4681, 9}, {5, 70001, 65530, 4470}, {2, 500, 499, 10}, {7, 40000, 100, 1000000},
    };
    // The fixed seed makes a failing case repeatable.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> any(-32768, 32767);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Channels) + " channels, " + std::to_string(c.Frames) +
                     " frames from " + std::to_string(c.First));
        Temp_Folder folder;
        const Conversion_Request request = Request_In(folder, c.Channels);
        std::vector<std::int16_t> samples(static_cast<std::size_t>(c.Frames) * c.Channels);
        for (auto& sample : samples) {
            sample = static_cast<std::int16_t>(any(random));
        }
        // Puts both extremes into the recording. With a single sample the second assignment
        // replaces the first, so the one-frame case holds 32767.
        samples[0] = -32768;
        samples.back() = 32767;
        if (c.Channels > 2) {
            // A channel at 32767 throughout, and one at -32768: their extremes are in the
            // range's first frame.
            for (std::size_t f = 0; f < static_cast<std::size_t>(c.Frames); ++f) {
                samples[f * c.Channels + 1] = 32767;
                samples[f * c.Channels + 2] = -32768;
            }
        }
        // The file gets a copy, so that the extra sample below stays out of the data the direct
        // computation reads.
        std::vector<std::int16_t> written = samples;
        // With one channel an extra sample would be a whole frame and would change the frame
        // count, so that case goes without.
        if (c.Channels > 1) {
            written.push_back(5);  // a cut frame: not counted
        }
        folder.Write("trip.osc", Samples(written));
        const Plot_Recording recording = Open_Plot_Recording(request);
        ASSERT_EQ(recording.Frames, c.Frames);

        std::vector<std::size_t> channels;
        // Counts down to zero without letting the unsigned index wrap: three channels give 2, 1,
        // 0. The results must come back in this order, as statistics[i] is compared with
        // channels[i] below.
        for (std::size_t i = c.Channels; i-- > 0;) {
            channels.push_back(i);  // in any order
        }
        Recording_Outlets outlets;
        const auto statistics = Range_Statistics(recording, channels, c.First, c.Count, outlets);
        ASSERT_EQ(statistics.size(), channels.size());
        // The same cut that Range_Statistics has to make by itself: it was handed c.Count
        // unchanged.
        const std::int64_t count = std::min(c.Count, c.Frames - c.First);
        for (std::size_t i = 0; i < channels.size(); ++i) {
            const Channel_Statistics& got = statistics[i];
            const Direct want = Direct_Of(samples, c.Channels, channels[i], c.First, count);
            SCOPED_TRACE("channel " + std::to_string(channels[i]));
            EXPECT_EQ(got.Channel, channels[i]);
            EXPECT_EQ(got.Frames, want.Frames);
            EXPECT_EQ(got.Least, want.Least);
            EXPECT_EQ(got.Greatest, want.Greatest);
            EXPECT_EQ(got.Least_Frame, want.Least_Frame);
            EXPECT_EQ(got.Greatest_Frame, want.Greatest_Frame);
            EXPECT_EQ(got.Sum, want.Sum);
            EXPECT_TRUE(got.Squares == want.Squares);
            // The mean and the deviation are worked out a second way, from the distances to the
            // mean, rather than from Sum and Squares. The divisor is the number of frames, not one
            // less.
            const long double n = static_cast<long double>(want.Frames);
            const long double mean = static_cast<long double>(want.Sum) / n;
            long double squares = 0;
            for (std::int64_t f = c.First; f < c.First + count; ++f) {
                const long double d =
                    samples[static_cast<std::size_t>(f) * c.Channels + channels[i]] - mean;
                squares += d * d;
            }
            EXPECT_NEAR(got.Mean(), static_cast<double>(mean), 1e-9);
            // The tolerance grows with the deviation: about 0.019 at a deviation of 18,918, and
            // 0.000001 for a channel that does not change.
            EXPECT_NEAR(got.Deviation(), static_cast<double>(std::sqrt(squares / n)),
                        1e-6 * (1.0 + static_cast<double>(std::sqrt(squares / n))));
            // std::llround rounds halves away from zero, and Rounded_Mean has to do the same for
            // negative means.
            EXPECT_EQ(got.Rounded_Mean(), static_cast<std::int32_t>(std::llround(mean)));
        }
        // The gauge went from the start of the range to its end.
        EXPECT_EQ(outlets.Maximum, count);
        ASSERT_FALSE(outlets.Positions.empty());
        // The last position is one past the maximum: for the range cut to a single frame the
        // maximum is 1 and the gauge ends at 2.
        EXPECT_EQ(outlets.Positions.back(), count + 1);
    }
}

// Sums that need more than 64 bits, and means that round at a half, stay exact.
TEST(Range_Statistics, LargeSumsAndHalvesAreExact) {
    Channel_Statistics big;
    // Stands for 2^40 frames without a file. The sum is -2^55 and the squares add up to 2^70, past
    // 64 bits. The mean square and the squared mean are both 2^30, so the deviation must be
    // exactly zero, not merely small.
    big.Frames = std::int64_t{1} << 40;
    big.Sum = -(std::int64_t{32768} << 40);  // every frame -32768
    // The cast comes before the shift: 2^30 shifted by 40 would not fit in std::int64_t.
    big.Squares = static_cast<Square_Sum>(std::int64_t{32768} * 32768) << 40;
    EXPECT_EQ(big.Rounded_Mean(), -32768);
    EXPECT_EQ(big.Deviation(), 0.0);

    struct Case {
        std::int64_t Sum;
        std::int64_t Frames;
        std::int32_t Mean;
    };
    // Halves go away from zero: 5 / 2 = 2.5 gives 3 and -2.5 gives -3. Cutting off the fraction
    // would give 2 and -2, and adding a half before rounding down would give -2 for the negative
    // one.
    const Case halves[] = {{5, 2, 3}, {-5, 2, -3}, {7, 4, 2}, {-7, 4, -2}, {1, 3, 0}, {-2, 3, -1}};
    for (const Case& c : halves) {
        Channel_Statistics statistics;
        statistics.Frames = c.Frames;
        statistics.Sum = c.Sum;
        EXPECT_EQ(statistics.Rounded_Mean(), c.Mean) << c.Sum << "/" << c.Frames;
    }
    // 1 and 3: deviation 1.
    Channel_Statistics two;
    two.Frames = 2;
    two.Sum = 4;
    // The squares are 1 + 9 = 10, so the variance is 10 / 2 - (4 / 2)^2 = 5 - 4 = 1.
    two.Squares = 10;
    EXPECT_EQ(two.Deviation(), 1.0);
    EXPECT_EQ(two.Rounded_Deviation(), 1);
    // Without frames the mean is 0 instead of a division by zero.
    EXPECT_EQ(Channel_Statistics{}.Rounded_Mean(), 0);
}

// A cancel stops the pass; a recording gone since it was opened is named.
TEST(Range_Statistics, CancelAndAMissingFileAreReported) {
    Temp_Folder folder;
    const Conversion_Request request = Request_In(folder, 2);
    folder.Write("trip.osc", Samples(std::vector<std::int16_t>(400000, 7)));
    Plot_Recording recording = Open_Plot_Recording(request);

    // Asks for the cancel once a second position has been recorded, so the pass is stopped after
    // it has begun, not refused at the start.
    struct Cancelling : Recording_Outlets {
        bool Cancel_Requested() override { return Positions.size() > 1; }
    } cancelling;
    try {
        Range_Statistics(recording, {0, 1}, 0, recording.Frames, cancelling);
        FAIL() << "not cancelled";
    } catch (const Conversion_Refused& refusal) {
        EXPECT_EQ(refusal.Status, Convert_Status::Cancelled);
    }

    recording.File.reset();  // Windows removes no file that is open
    // If the file were still there, the pass below would succeed and the test would show nothing
    // about a missing recording.
    ASSERT_TRUE(std::filesystem::remove(folder / "trip.osc"));
    Recording_Outlets outlets;
    try {
        Range_Statistics(recording, {0}, 0, 10, outlets);
        FAIL() << "no error";
    } catch (const Conversion_Refused& refusal) {
        // The refusal carries the problem rather than finished text; Worded turns it into the
        // message for this request.
        const std::string message = Worded(request, refusal.Problem);
        EXPECT_NE(message.find("trip.osc"), std::string::npos) << message;
        EXPECT_NE(message.find("cannot open the recording"), std::string::npos) << message;
    }
}

// The table of a range: values in the channel's decimals, places as the time column prints
// them; saved as .csv in the texts' code page and as a .xlsx a strict reader takes, with the
// numbers as numbers.
TEST(Statistics_Table, LinesAndSavedFiles) {
    // Stands for the samples 3000, 1001 or 1000, 800 and the other of the two: the sum is 5801,
    // the mean 1450.25 and the deviation about 898.5, just under the half, so the table shows 1450
    // and 898.
    Channel_Statistics rpm;
    rpm.Channel = 0;
    rpm.Frames = 4;
    rpm.Least = 800;
    rpm.Least_Frame = 2;
    rpm.Greatest = 3000;
    rpm.Greatest_Frame = 0;
    rpm.Sum = 800 + 3000 + 1000 + 1001;
    // Starting with a Square_Sum makes the additions run in that type.
    rpm.Squares = Square_Sum{800 * 800} + 3000 * 3000 + 1000 * 1000 + 1001 * 1001;
    Channel_Statistics tps;
    tps.Channel = 1;
    tps.Frames = 4;
    tps.Least = -5;
    tps.Least_Frame = 3;
    tps.Greatest = 125;
    tps.Greatest_Frame = 1;
    tps.Sum = 245;
    // The samples are -5, 125, 60 and 65. Their mean is 61.25 and their deviation about 46.01 in
    // raw units, shown as 0,61 and 0,46 with two decimals.
    tps.Squares = 25 + 125 * 125 + 60 * 60 + 65 * 65;
    Config_Records records(2);
    records[1].Prec = 2;
    Table_Line titles;
    for (const char* title : {"Ch", "Lo", "At", "Hi", "At", "M", "D"}) {
        titles.push_back({title, std::nullopt, 0});
    }
    const std::vector<std::string> captions = {"R.P.M.,rpm", "T\xB0,v"};  // Windows-1252 degree
    // At 10 frames a second, frame 2 is printed as 0,2. With a frequency of 0, further down, the
    // same frame becomes row 3, counted from one.
    const auto lines = Statistics_Lines(titles, {rpm, tps}, captions, records, 10, ',');
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Lines_Text(lines, '\t'),
              "Ch\tLo\tAt\tHi\tAt\tM\tD\n"
              "R.P.M.,rpm\t800\t0,2\t3000\t0,0\t1450\t898\n"
              "T\xB0,v\t-0,05\t0,3\t1,25\t0,1\t0,61\t0,46\n");
    // Without a frequency, rows.
    EXPECT_EQ(Statistics_Lines(titles, {rpm}, captions, records, 0, '.')[1][2].Text, "3");

    Temp_Folder folder;
    const std::string csv = folder / "stats.csv";
    // The cells are turned into UTF-8 first and Write_Lines turns them back into code page 1252,
    // so the degree sign is again the single byte B0 in the .csv file. The comma in the first
    // caption needs no quotes, as the separator is a semicolon.
    Write_Lines(csv, Table_Type::Csv, {"trip.osc"}, Lines_In_UTF8(lines, 1252), ';', 1252);
    EXPECT_EQ(test_support::Read_Bytes(csv),
              "trip.osc\r\nCh;Lo;At;Hi;At;M;D\r\n"
              "R.P.M.,rpm;800;0,2;3000;0,0;1450;898\r\n"
              "T\xB0,v;-0,05;0,3;1,25;0,1;0,61;0,46\r\n");

    const std::string xlsx = folder / "stats.xlsx";
    Write_Lines(xlsx, Table_Type::Xlsx, {"trip.osc"}, Lines_In_UTF8(lines, 1252), ';', 1252);
    EXPECT_EQ(Workbook_Fault(xlsx), "");
    const auto parts = Read_Workbook_Parts(xlsx);
    const std::string& sheet = parts.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("T\xC2\xB0,v"), std::string::npos);  // UTF-8
    // The number is stored with a point although the table's text has a comma. The style checked
    // below supplies the two decimals on display.
    EXPECT_NE(sheet.find("<v>-0.05</v>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<v>1450.25</v>"), std::string::npos) << sheet;  // the mean, whole
    EXPECT_NE(parts.at("xl/styles.xml").find("formatCode=\"0.00\""), std::string::npos);
}

}  // namespace
}  // namespace converter
