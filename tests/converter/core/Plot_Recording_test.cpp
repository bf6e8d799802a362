#include "converter/core/plot/Plot_Recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/plot/Summarize.h"
#include "tests/converter/core/Converter_Fixture.h"
#include "tests/support/Unreadable_File.h"

namespace converter {
namespace {

using test_support::Samples;
using test_support::Temp_Folder;

const std::string Two_Channels =
    "[LOG]\r\nQuantity_GEN=2\r\n[GEN]\r\n1_Name=RPM\r\n1_Prec=0\r\n2_Name=TPS\r\n2_Prec=2\r\n";

Conversion_Request Request_In(const Temp_Folder& folder, const std::string& configuration) {
    Conversion_Request request;
    request.Recording = folder / "trip.osc";
    request.Configuration = folder.Write("KV_ECU.cfg", configuration);
    request.Channels.resize(2);
    request.Language_Folder = folder.Path();
    return request;
}

// The plot reads the frames a conversion writes: after the header's Length, whole frames only,
// at the header's frequency.
TEST(Plot_Recording, FramesAndFrequencyAreTheConversions) {
    struct Case {
        const char* Name;
        std::string Cap;
        std::string Header;  // before the samples
        std::int64_t First_Sample;
        std::int64_t Frequency;
    };
    const std::string header_50 = "050" + std::string(5, ' ');  // 4 samples
    const Case cases[] = {
        {"frequency", "[CAP]\r\nLength=4\r\nFrequency=3\r\n", header_50, 4, 50},
        {"maximum", "[CAP]\r\nLength=4\r\nFrequency=3\r\n", "000" + std::string(5, ' '), 4, 0},
        {"no header", "", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Temp_Folder folder;
        const Conversion_Request request = Request_In(folder, Two_Channels + c.Cap);
        folder.Write("trip.osc", Samples({10, 20, 11, 21, 12, 22, 13}, c.Header));
        const Plot_Recording recording = Open_Plot_Recording(request);
        EXPECT_EQ(recording.First_Sample, c.First_Sample);
        EXPECT_EQ(recording.Frequency, c.Frequency);
        EXPECT_EQ(recording.Entries, 2u);
        EXPECT_EQ(recording.Frames, 3);  // the cut fourth frame is left out
        EXPECT_EQ(recording.Reader().Read(1, 2), (std::vector<std::int16_t>{11, 21, 12, 22}));
        // Asked for frames outside, it gives those it has.
        EXPECT_EQ(recording.Reader().Read(-1, 2), (std::vector<std::int16_t>{10, 20}));
        EXPECT_EQ(recording.Reader().Read(2, 5), (std::vector<std::int16_t>{12, 22}));
        EXPECT_EQ(recording.Source().Sample_Count, 6);
    }
}

// What keeps a plot from opening is told in the language's words, naming the file.
TEST(Plot_Recording, RefusalsNameTheFile) {
    struct Case {
        const char* Name;
        std::string Configuration;
        std::size_t Channels;
        std::string Recording;  // its bytes; "-": none
        bool Of_Recording;      // the message names the recording, else the configuration
        const char* Message;    // after the file's path
    };
    const Case cases[] = {
        {"no parameters", "[LOG]\r\nQuantity_GEN=0\r\n", 0, Samples({1, 2}), false,
         "the configuration has no"},
        {"bad length", Two_Channels + "[CAP]\r\nLength=-2\r\n", 2, Samples({1, 2}), false,
         "invalid configuration: [CAP] \"Length\" is -2"},
        {"no recording", Two_Channels, 2, "-", true, "cannot open the recording"},
        {"no whole frame", Two_Channels + "[CAP]\r\nLength=2\r\n", 2, "0000" + Samples({5}), true,
         "the recording ends before its first sample"},
        // The frequency field as a conversion takes it: no whole number, blank included, is
        // refused.
        {"frequency no number", Two_Channels + "[CAP]\r\nLength=4\r\nFrequency=3\r\n", 2,
         Samples({1, 2}, "5x0     "), true, "the frequency field \"5x0\" is not a whole number"},
        {"frequency blank", Two_Channels + "[CAP]\r\nLength=4\r\nFrequency=3\r\n", 2,
         Samples({1, 2}, "        "), true, "the frequency field \"   \" is not a whole number"},
        {"no configuration", "-", 2, Samples({1, 2}), false, "no such file"},
        {"configuration unreadable since it was loaded", "fifo", 2, Samples({1, 2}), false,
         "cannot read the configuration: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Temp_Folder folder;
        Conversion_Request request = Request_In(folder, c.Configuration);
        request.Channels.resize(c.Channels);
        std::optional<test_support::Unreadable_File> unreadable;
        if (c.Configuration == "-" || c.Configuration == "fifo") {
            std::filesystem::remove(request.Configuration);
        }
        if (c.Configuration == "fifo") {
            unreadable.emplace(request.Configuration);
        }
        if (c.Recording != "-") {
            folder.Write("trip.osc", c.Recording);
        }
        try {
            Open_Plot_Recording(request);
            ADD_FAILURE() << "opened";
        } catch (const Conversion_Refused& refusal) {
            const std::string message = Worded(request, refusal.Problem);
            const std::string file = c.Of_Recording ? request.Recording : request.Configuration;
            EXPECT_EQ(message.rfind(file + ": " + c.Message, 0), 0u) << message;
        }
    }
}

// A cut last frame is left out, and said as a conversion says it.
TEST(Plot_Recording, CutLastFrameIsSaid) {
    Temp_Folder folder;
    const Conversion_Request request = Request_In(folder, Two_Channels);
    folder.Write("trip.osc", Samples({1, 2, 3}));
    const Plot_Recording recording = Open_Plot_Recording(request);
    EXPECT_EQ(recording.Frames, 1);
    const auto problem = Cut_Frame_Problem(recording, request);
    ASSERT_TRUE(problem);
    EXPECT_EQ(Worded(request, *problem),
              request.Recording +
                  ": the last frame holds 1 of 2 samples: the recording was cut short, or the "
                  "configuration " +
                  request.Configuration + " does not match it");
    folder.Write("trip.osc", Samples({1, 2, 3, 4}));
    EXPECT_FALSE(Cut_Frame_Problem(Open_Plot_Recording(request), request));
}

// The summary reads the recording from a file of its own, stepping the gauge by frames; a
// recording that is not there, and a cancel, are refusals with the file named.
TEST(Plot_Recording, SummaryReadsAFileOfItsOwn) {
    Temp_Folder folder;
    const Conversion_Request request = Request_In(folder, Two_Channels);
    folder.Write("trip.osc", Samples({1, 2, 3, 4, 5, 6}));
    const Plot_Recording recording = Open_Plot_Recording(request);
    test_support::Recording_Outlets outlets;
    const Recording_Summary summary = Summarize_Recording(recording, outlets);
    EXPECT_EQ(summary.Frames(), 3);
    EXPECT_FALSE(outlets.Positions.empty());  // the gauge moved

    struct Cancelling final : test_support::Recording_Outlets {
        bool Cancel_Requested() override { return true; }
    } cancelling;
    try {
        Summarize_Recording(recording, cancelling);
        ADD_FAILURE() << "not cancelled";
    } catch (const Conversion_Refused& refusal) {
        EXPECT_EQ(refusal.Status, Convert_Status::Cancelled);
    }

    // Its own file: where the recording has gone (the plot's own file stays open meanwhile).
    const Plot_Recording gone{
        {}, folder / "gone.osc", recording.First_Sample, recording.Entries, recording.Frames};
    try {
        Summarize_Recording(gone, outlets);
        ADD_FAILURE() << "read a recording that is gone";
    } catch (const Conversion_Refused& refusal) {
        const std::string message = Worded(request, refusal.Problem);
        EXPECT_EQ(message.rfind(gone.Path + ": cannot open the recording", 0), 0u) << message;
    }
}

}  // namespace
}  // namespace converter
