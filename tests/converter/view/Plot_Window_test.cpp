/*
 * Checks what the plot window shows, from a small configuration written to a temporary folder and
 * loaded into a converter state. Plot_Texts turns that state into captions and lanes; Shown_Lanes
 * picks lanes from them and the settings, and Readout_Rows and Readout_Text turn frames of raw
 * values into table cells and plain text. The cursor test also converts a recording and takes the
 * written table as the reference, so the plot and the table cannot drift apart unnoticed.
 */
#include "converter/view/Plot_Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/settings/Settings_File.h"
#include "platform/Code_Page.h"
#include "tests/converter/core/Converter_Fixture.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Read_Bytes;
using test_support::Recording_Outlets;
using test_support::Samples;
using test_support::Temp_Folder;

// The tests rest on the differences between these three: precisions 0, 2 and 1 give different
// decimals, and only the second is inactive, so the lanes ticked by default are 0 and 2.
const std::string Three_Parameters =
    "[LOG]\r\nQuantity_GEN=3\r\n[GEN]\r\n"
    "1_Name=RPM\r\n1_Dim=Dim_RPM\r\n1_Prec=0\r\n1_Active=1\r\n"
    "2_Name=Gas\r\n2_Dim=Dim_MS\r\n2_Prec=2\r\n2_Active=0\r\n"
    "3_Name=TempVap\r\n3_Dim=Dim_Degree\r\n3_Prec=1\r\n3_Active=1\r\n";

class Plot_Window : public ::testing::Test {
  protected:
    void SetUp() override {
        Folder.Write("KV_ECU.cfg", Three_Parameters);
        Load_CFG(State);
    }
    // Must stay declared before State: members are initialised in order of declaration, and
    // Make_State needs the folder.
    Temp_Folder Folder;
    Converter_State State = Make_State(Folder);
};

TEST_F(Plot_Window, TextsAndChannelsInBothLanguages) {
    Plot_Window_Texts texts = Plot_Texts(State);
    EXPECT_EQ(texts.Caption, "Plot: %1");
    EXPECT_EQ(texts.Button_Convert_Range, "Convert this range");
    EXPECT_EQ(texts.Time_Title, "Time, s");
    ASSERT_EQ(texts.Lanes.size(), 3u);
    EXPECT_EQ(texts.Lanes[0].Caption, "R.P.M.,rpm");
    // From 2_Prec=2; the tick below follows 2_Active=0.
    EXPECT_EQ(texts.Lanes[1].Decimals, 2);
    EXPECT_FALSE(texts.Lanes[1].Ticked);
    EXPECT_TRUE(texts.Lanes[2].Ticked);

    std::filesystem::copy_file(std::string(DATA_FOLDER) + "/Russian.lng", Folder / "Russian.lng");
    State.Settings.Language = "Russian";
    texts = Plot_Texts(State);
    // The texts come as bytes of code page 1251, while the expected strings are UTF-8, so they are
    // converted before the comparison.
    EXPECT_EQ(platform::Code_Page_To_UTF8(texts.Button_Convert_Range, 1251),
              "Конвертировать этот участок");
    EXPECT_EQ(platform::Code_Page_To_UTF8(texts.Caption, 1251), "График: %1");
    EXPECT_EQ(platform::Code_Page_To_UTF8(texts.Time_Title, 1251), "Время, с");
}

// First the channels remembered for this configuration that it has, in frame order and once
// each, else the ticked ones.
TEST_F(Plot_Window, ShownLanes) {
    using Choice = Settings_Class::Plot_Channel_Choice;
    struct Case {
        std::optional<Choice> Remembered;
        std::vector<std::size_t> Shown;
    };
    // Remembered channels count from 1, lanes from 0. In {2, 9, 0} only 2 names one of the three
    // channels, giving lane 1 although it is not ticked; {3, 1, 2, 3} loses its repeat and is
    // sorted to 0, 1, 2. An empty choice, or one made for another configuration, falls back to the
    // ticked lanes.
    const Case cases[] = {
        {std::nullopt, {0, 2}},
        {Choice{"KV_ECU.cfg", {}}, {0, 2}},
        {Choice{"KV_ECU.cfg", {2, 9, 0}}, {1}},
        {Choice{"KV_ECU.cfg", {3, 1, 2, 3}}, {0, 1, 2}},
        {Choice{"Other.cfg", {2}}, {0, 2}},
    };
    const Plot_Window_Texts texts = Plot_Texts(State);
    for (const auto& c : cases) {
        State.Settings.Plot_Channels = c.Remembered;
        EXPECT_EQ(Shown_Lanes(State.Settings, texts.Lanes), c.Shown);
    }
}

// The cursor reads each row as the table prints it: its time cell and its channels' cells.
TEST_F(Plot_Window, CursorReadsTheTablesRow) {
    Folder.Write("KV_ECU.cfg", Three_Parameters + "[CAP]\r\nLength=4\r\nFrequency=3\r\n");
    Load_CFG(State);
    // Gas is inactive in the file; with all three channels on and the time column set, each table
    // row has the four cells checked below.
    for (auto& record : State.Config_Records) {
        record.Active = true;
    }
    State.Settings.File_OSC_Name = "trip.osc";
    State.Settings.Launch_Excel = false;
    State.Settings.Time_Column = true;
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 3 * 40; ++i) {
        // The later products pass the 16-bit range and wrap in the cast: i = 64 gives 33528,
        // stored as -32008. The rows thus cover large values of both signs.
        samples.push_back(static_cast<std::int16_t>(i * 977 - 29000));
    }
    Folder.Write("trip.osc", Samples(samples, "300     "));  // 300 frames a second
    Recording_Outlets outlets;
    ASSERT_EQ(Convert_Recording(State, outlets.Outlets()).Status, Convert_Status::Converted);
    const std::string table = Read_Bytes(Folder / "trip.csv");

    const Plot_Window_Texts texts = Plot_Texts(State);
    const std::vector<std::size_t> shown{0, 1, 2};
    const Plot_Recording recording = Open_Plot_Recording(Request_Of(State));
    ASSERT_EQ(recording.Frequency, 300);
    const Frame_Reader reader = recording.Reader();
    std::size_t at = table.find("\r\n\r\n") + 4;  // past the header block
    // Four more lines stand between the header block and the first row of data.
    for (int title = 0; title < 4; ++title) {
        at = table.find("\r\n", at) + 2;
    }
    for (std::int64_t frame = 0; frame < 40; ++frame) {
        const std::size_t end = table.find("\r\n", at);
        std::string line = table.substr(at, end - at);
        at = end + 2;
        std::vector<std::string> cells;
        // Counts on a ';' after each cell, the last one too: start then equals the line's size and
        // the loop ends.
        for (std::size_t start = 0; start < line.size();) {
            const std::size_t separator = line.find(';', start);
            cells.push_back(line.substr(start, separator - start));
            start = separator + 1;
        }
        ASSERT_EQ(cells.size(), 4u) << line;
        // Neither fixed cursor is set, so each row's difference must be empty.
        const std::vector<Readout_Row> rows =
            Readout_Rows(texts, shown, Readout_Frame{frame, reader.Read(frame, 1)}, std::nullopt,
                         std::nullopt, recording.Frequency, State.Decimal_Separator);
        ASSERT_EQ(rows.size(), 4u);
        // The degree sign is one byte, 0xB0. The literal is split after it because C is a
        // hexadecimal digit and would otherwise be read as part of the escape.
        const char* const titles[] = {"Time, s", "R.P.M.,rpm", "Gas,ms",
                                      "Vaporizer temperature,\xB0"
                                      "C"};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Title, titles[i]);
            // An assertion rather than an expectation, so the first differing cell ends the test
            // instead of repeating the failure over 40 rows.
            ASSERT_EQ(rows[i].Value, cells[i]) << "row " << frame + 1;
            EXPECT_EQ(rows[i].Difference, "");
        }
    }
}

// Fixed cursors: B minus A in time (as the time column prints it) or rows, and in each value;
// without a cursor the table still names its channels.
TEST_F(Plot_Window, DifferenceOfTheFixedCursors) {
    const Plot_Window_Texts texts = Plot_Texts(State);
    const Readout_Frame a{10, {1500, 100, 215}};
    const Readout_Frame b{35, {900, 175, -5}};
    const auto cells = [](const std::vector<Readout_Row>& rows) {
        std::vector<std::string> all;
        for (const Readout_Row& row : rows) {
            all.insert(all.end(), {row.Title, row.Value, row.Difference});
        }
        return all;
    };
    using Cells = std::vector<std::string>;
    // Lanes 0 and 2 pick the first and third values of each frame. At 50 frames a second, frame 10
    // is 0,20 s and B - A is (35 - 10) / 50 = 0,50 s; the third channel's raw difference -5 - 215
    // = -220 prints with one decimal as -22,0.
    const std::vector<Readout_Row> both = Readout_Rows(texts, {0, 2}, a, a, b, 50, ',');
    EXPECT_EQ(cells(both), (Cells{"Time, s", "0,20", "0,50", "R.P.M.,rpm", "1500", "-600",
                                  "Vaporizer temperature,\xB0"
                                  "C",
                                  "21,5", "-22,0"}));
    EXPECT_EQ(Readout_Text(texts, both),
              "Time, s: 0,20   B - A: 0,50\nR.P.M.,rpm: 1500   B - A: -600\n"
              "Vaporizer temperature,\xB0"
              "C: 21,5   B - A: -22,0");
    // The cursors are swapped, so differences turn negative: 10 - 35 = -25 rows, and 100 - 175 =
    // -75, printed with two decimals as -0,75. Frequency 0 makes the first row count rows instead
    // of seconds.
    const std::vector<Readout_Row> backwards = Readout_Rows(texts, {1}, std::nullopt, b, a, 0, ',');
    EXPECT_EQ(cells(backwards), (Cells{"Row", "", "-25", "Gas,ms", "", "-0,75"}));
    EXPECT_EQ(Readout_Text(texts, backwards), "Row: B - A: -25\nGas,ms: B - A: -0,75");
    // One fixed cursor gives no difference; nothing at all reads nothing.
    const std::vector<Readout_Row> none =
        Readout_Rows(texts, {0, 1}, std::nullopt, a, std::nullopt, 50, ',');
    EXPECT_EQ(cells(none), (Cells{"Time, s", "", "", "R.P.M.,rpm", "", "", "Gas,ms", "", ""}));
    // A row with neither value nor difference adds no line to the text, though its title stays in
    // the table.
    EXPECT_EQ(Readout_Text(texts, none), "");
}

}  // namespace
}  // namespace converter
