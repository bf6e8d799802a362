/*
 * Runs the conversion of a binary recording into a separated text table from end to end and
 * compares the bytes of the table, the returned status and the reported progress with exact
 * expectations. Most tests share a fixture: a configuration is written and loaded into the state,
 * the recording bytes are written to a temporary folder, the conversion runs with recording
 * outlets, and the table is read back from disk. Some tests instead build a request of their own,
 * or pass one to the batch. Because the configuration is loaded into the state, it has to be set
 * up before the conversion, while options such as row numbers can change between two conversions
 * of one test.
 */
#include "converter/core/conversion/Conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Batch.h"
#include "converter/core/table/Fixed_Point.h"
#include "platform/Files.h"
#include "tests/converter/core/Converter_Fixture.h"
#include "tests/support/Held_Elsewhere.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Message_Of;
using test_support::Read_Bytes;
using test_support::Recording_Outlets;
using test_support::Samples;
using test_support::Temp_Folder;
using test_support::Two_Channels;

// Each title is the channel's name, a comma and its unit, cut into pieces of eight characters over
// four rows: "R.P.M.,rpm" gives "R.P.M.,r" and "pm". Unused rows keep their separators. The
// literal is split after \xB0 because the C that follows is a hex digit and would become part of
// the escape.
const std::string Titles =
    "R.P.M.,r;Vaporize;\r\n"
    "pm;r temper;\r\n"
    ";ature,\xB0"
    "C;\r\n"
    ";;\r\n";

// The same four rows with a row number column in front. Its title cells are four blanks, the width
// to which short row numbers are padded.
const std::string Titles_Numbered =
    "    ;R.P.M.,r;Vaporize;\r\n"
    "    ;pm;r temper;\r\n"
    "    ;;ature,\xB0"
    "C;\r\n"
    "    ;;;\r\n";

// Three channels named A, B and C with the given decimals and active flags.
std::string Three_Channels(const char* active = "111", int prec_c = 0) {
    std::string cfg = "[LOG]\r\nQuantity_GEN=3\r\n[GEN]\r\n";
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // The configuration numbers its channels from 1, so i = 0 writes 1_Name=A.
        cfg += n + "_Name=" + std::string(1, static_cast<char>('A' + i)) + "\r\n";
        cfg += n + "_Prec=" + std::to_string(i == 2 ? prec_c : 0) + "\r\n";
        cfg += n + "_Active=" + std::string(1, active[i]) + "\r\n";
    }
    return cfg;
}

// Frequency, file date and time, ECU name, date and version: 48 characters.
const std::string Header_Line =
    "  5"
    "14.12.2026"
    "09:41"
    "  KV-ECU 4 cyl  "
    "01.03.2025"
    "1.05";

// The header line padded to the first sample at byte 96.
std::string Header_Area(const std::string& line = Header_Line) {
    std::string area = line + "\r\n";
    area.resize(96, '\0');
    return area;
}

// Holds one temporary folder, the converter state that works in it and the outlets that record
// what a conversion reports. The outlets are not cleared between conversions, so their counts and
// lists add up over a test.
class Conversion : public ::testing::Test {
  protected:
    void SetUp() override {
        // Off by default, so that a test which wants the finished table opened has to say so.
        State.Settings.Launch_Excel = false;
        State.Settings.File_OSC_Name = "trip.osc";
    }

    // Replaces the configuration file and loads it into the state. A test may call it again to go
    // on with other channels or another header layout.
    void Configure(const std::string& contents) {
        Folder.Write("KV_ECU.cfg", contents);
        Load_CFG(State);
    }

    // Writes the bytes under the recording name currently in the settings, so a test that changes
    // File_OSC_Name gets its recording there. Tests that need a missing or special recording call
    // Convert_Recording directly, as this would create the file.
    Convert_Result Convert(const std::string& recording_bytes) {
        Folder.Write(State.Settings.File_OSC_Name, recording_bytes);
        return Convert_Recording(State, Outlets.Outlets());
    }

    // Reads trip.csv beside the recording, whatever the settings say. Tests with another recording
    // name or output folder read the path they expect themselves.
    std::string Table() const { return Read_Bytes(Folder / "trip.csv"); }
    bool Table_Exists() const { return platform::File_Exists(Folder / "trip.csv"); }

    // Must stay declared before State: members are initialised in order of declaration, and State
    // is made from this folder.
    Temp_Folder Folder;
    Converter_State State = Make_State(Folder);
    Recording_Outlets Outlets;
};

TEST_F(Conversion, ReproducesTheExampleTable) {
    Configure(Two_Channels);
    State.Settings.Line_Number = true;
    const auto result = Convert(Samples({850, 235, 870, 236}));
    EXPECT_EQ(result.Status, Convert_Status::Converted);
    EXPECT_EQ(result.Table_Path, Folder / "trip.csv");
    // Two channels make frames of two samples, so four samples give two rows. The second channel
    // has one decimal: 235 becomes 23,5.
    EXPECT_EQ(Table(), Titles_Numbered + "1   ;850;23,5;\r\n2   ;870;23,6;\r\n");
    EXPECT_FALSE(result.Problem);
    EXPECT_EQ(Outlets.Shown, 1);
    EXPECT_EQ(Outlets.Hidden, 1);
    // Progress runs from 1 to one past the maximum: two rows give a maximum of 2 and a last
    // position of 3.
    EXPECT_EQ(Outlets.Maximum, 2);
    EXPECT_EQ(Outlets.Positions.front(), 1);
    EXPECT_EQ(Outlets.Positions.back(), 3);
}

// A conversion needs no window state: the request names the recording, the configuration, the
// channels, the options, the language and where the table goes.
TEST(Conversion_Request_Test, ConvertsWithoutAnyWindowState) {
    // Two folders keep the recording apart from the configuration and the table, so a table
    // written beside the recording would be noticed.
    Temp_Folder recordings;
    Temp_Folder elsewhere;
    const std::string recording = recordings.Write("trip.osc", Samples({850, 235, 870, 236}));
    Conversion_Request request;
    request.Recording = recording;
    request.Configuration = elsewhere.Write("two.cfg", Two_Channels);
    // The channels come with the request: name, unit key, decimals and active flag. The names are
    // language keys; the titles show their texts, "RPM" as "R.P.M.".
    request.Channels = {{"RPM", "Dim_RPM", 0, true}, {"TempVap", "Dim_Degree", 1, true}};
    request.Line_Numbers = true;
    request.Field_Separator = ';';
    request.Decimal_Separator = ',';
    request.Output_Folder = elsewhere.Path();
    Recording_Outlets outlets;
    const Convert_Result result = Convert(request, outlets.Outlets());
    ASSERT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, request);
    EXPECT_EQ(result.Table_Path, elsewhere / "trip.csv");
    EXPECT_EQ(Read_Bytes(result.Table_Path),
              Titles_Numbered + "1   ;850;23,5;\r\n2   ;870;23,6;\r\n");
    // The path worked out from the request alone has to agree with the one the conversion reports.
    EXPECT_EQ(Table_File_Path(request), result.Table_Path);
    EXPECT_FALSE(platform::File_Exists(recordings / "trip.csv"));
}

// A part of the recording (the rows a plot shows) goes to a table of its own: its rows are the
// whole table's, byte for byte, numbered and timed as there, under the same header and titles.
TEST_F(Conversion, RowRangeGivesTheMatchingRowsOfTheWholeTable) {
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    State.Settings.Line_Number = true;
    State.Settings.Time_Column = true;
    std::vector<std::int16_t> samples;
    // 25 samples at two per frame give twelve full rows and a thirteenth with one cell. The values
    // run from -400 to 488, so both signs occur.
    for (int i = 0; i < 2 * 12 + 1; ++i) {  // twelve frames and a cut one
        samples.push_back(static_cast<std::int16_t>(i * 37 - 400));
    }
    ASSERT_EQ(Convert(Samples(samples, Header_Area())).Status, Convert_Status::Converted);
    const std::string whole = Table();
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < whole.size();) {
        // The cut last row has no line end, so find returns npos there and min brings it back to
        // the size. The position then passes the end and the loop stops.
        const std::size_t end = std::min(whole.find("\r\n", at), whole.size());
        lines.push_back(whole.substr(at, std::min(end + 2, whole.size()) - at));
        at = end + 2;
    }
    // The header block is three lines, the last of them empty. With the four title rows that makes
    // seven lines before the data, which head() and rows() rely on.
    ASSERT_EQ(lines.size(), 3u + 4u + 13u);  // header block, titles, rows
    const auto head = [&] {
        std::string text;
        for (std::size_t i = 0; i < 7; ++i) {
            text += lines[i];
        }
        return text;
    };
    // Row numbers count from 1 and row 1 is lines[7], hence the index 6 + row. Both ends of the
    // range are included.
    const auto rows = [&](std::size_t first, std::size_t last) {
        std::string text;
        for (std::size_t row = first; row <= last; ++row) {
            text += lines[6 + row];
        }
        return text;
    };
    struct Case {
        std::int64_t First;
        std::int64_t Last;
        const char* Name;
        std::size_t Expected_First;
        std::size_t Expected_Last;
    };
    // A last row of 0 means up to the end. One past the end is cut to the rows there are, but the
    // file name keeps the number asked for: 12 to 40 gives rows 12 and 13 in "trip (rows
    // 12-40).csv".
    const Case cases[] = {
        {3, 5, "trip (rows 3-5).csv", 3, 5},
        {1, 1, "trip (rows 1-1).csv", 1, 1},
        {11, 0, "trip (rows 11-).csv", 11, 13},  // to the end, the cut frame with it
        {12, 40, "trip (rows 12-40).csv", 12, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Conversion_Request request = Request_Of(State);
        request.First_Row = c.First;
        request.Last_Row = c.Last;
        Recording_Outlets outlets;
        // The qualified name is needed: inside the fixture, plain Convert finds the member that
        // takes recording bytes.
        const Convert_Result result = converter::Convert(request, outlets.Outlets());
        ASSERT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, State);
        EXPECT_EQ(result.Table_Path, Folder / c.Name);
        EXPECT_EQ(result.Rows, static_cast<std::int64_t>(c.Expected_Last - c.Expected_First + 1));
        EXPECT_EQ(Read_Bytes(result.Table_Path), head() + rows(c.Expected_First, c.Expected_Last));
        EXPECT_EQ(outlets.Positions.front(), 1);  // the gauge counts the part's rows
        EXPECT_EQ(outlets.Maximum, result.Rows);
    }
    EXPECT_EQ(Table(), whole);  // the whole table stays as it is
}

TEST_F(Conversion, SystemRuleBlankSeparatorAndDecimalPoint) {
    Configure(Two_Channels);
    // The separators are set on the state itself, not in its settings, and reach the title rows as
    // well as the cells. The value -5 with one decimal also checks that a zero is put before the
    // point.
    State.Field_Separator = ' ';
    State.Decimal_Separator = '.';
    Convert(Samples({850, -5}));
    EXPECT_EQ(Table(),
              "R.P.M.,r Vaporize \r\npm r temper \r\n ature,\xB0"
              "C \r\n  \r\n850 -0.5 \r\n");
}

// The ECU name loses the blanks around it, while the frequency keeps its leading ones: "  5" stays
// three characters wide in the cell.
TEST_F(Conversion, CutsTheHeaderLineIntoTheHeaderBlock) {
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    Convert(Samples({850, 235}, Header_Area()));
    EXPECT_EQ(Table(),
              "File data;Frequency =   5,sec;;Date: 14.12.2026;;Time: 09:41;;\r\n"
              "ECU data;Name: KV-ECU 4 cyl;;Date: 01.03.2025;;Version: 1.05;;\r\n"
              "\r\n" +
                  Titles + "850;23,5;\r\n");
}

TEST_F(Conversion, FrequencyCellFollowsTheFieldsValue) {
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    struct Case {
        const char* Field;
        const char* Cell;
    };
    // The cell repeats the field as written when its value is above zero, so "$1F", a hexadecimal
    // number, is not turned into decimal. Zero and negative values both give "Maximum".
    const Case cases[] = {
        {"  5", "Frequency =   5,sec"}, {"100", "Frequency = 100,sec"},
        {"  0", "Frequency = Maximum"}, {" -1", "Frequency = Maximum"},
        {"$1F", "Frequency = $1F,sec"},
    };
    for (const auto& c : cases) {
        Convert(Samples({1, 2}, Header_Area(c.Field + Header_Line.substr(3))));
        EXPECT_EQ(Table().substr(0, Table().find("\r\n")),
                  std::string("File data;") + c.Cell + ";;Date: 14.12.2026;;Time: 09:41;;")
            << c.Field;
    }
}

TEST_F(Conversion, BadFrequencyFieldStopsTheConversion) {
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    // Blanks before the number are accepted, as in "  5", but not after it: "5  " fails like text
    // does. The message has to quote the field, and no table may be left behind.
    for (const char* field : {"5  ", "abc", " 5x"}) {
        const auto result = Convert(Samples({1, 2}, Header_Area(field + Header_Line.substr(3))));
        EXPECT_EQ(result.Status, Convert_Status::Failed) << field;
        EXPECT_NE(Message_Of(result, State).find(std::string("\"") + field + "\""),
                  std::string::npos)
            << Message_Of(result, State);
        EXPECT_FALSE(Table_Exists());
    }
}

// Row r is at (r - 1) / frequency seconds, with the decimals one step needs; the column stands
// after the row numbers, also in the title rows.
TEST_F(Conversion, TimeColumnCountsSecondsFromTheFrequency) {
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    State.Settings.Time_Column = true;
    struct Case {
        const char* Field;
        bool Numbered;
        std::vector<std::int16_t> Values;
        const char* Rows;
    };
    // The decimals follow the step: 1/5 = 0.2 needs one, 1/250 = 0.004 needs three and 1 needs
    // none. At 3 per second the step has no finite form, so one decimal is used and each time is
    // rounded from its own row: 2/3 gives 0,7, not the 0,6 that adding up 0,3 would give.
    const Case cases[] = {
        {"  5", true, {850, 235, 870, 236}, "1   ;0,0;850;23,5;\r\n2   ;0,2;870;23,6;\r\n"},
        {"  5", false, {1, 2, 3, 4, 5, 6}, "0,0;1;0,2;\r\n0,2;3;0,4;\r\n0,4;5;0,6;\r\n"},
        {"250", false, {1, 2, 3, 4}, "0,000;1;0,2;\r\n0,004;3;0,4;\r\n"},
        {"  3", false, {1, 2, 3, 4, 5, 6}, "0,0;1;0,2;\r\n0,3;3;0,4;\r\n0,7;5;0,6;\r\n"},
        {"  1", false, {1, 2, 3, 4}, "0;1;0,2;\r\n1;3;0,4;\r\n"},
        // A last frame cut short ends as without the column.
        {"  5", true, {1, 2, 3}, "1   ;0,0;1;0,2;\r\n2   ;0,2;3;"},
    };
    for (const auto& c : cases) {
        State.Settings.Line_Number = c.Numbered;
        std::string recording = Header_Area(c.Field + Header_Line.substr(3));
        for (const std::int16_t value : c.Values) {
            recording += Samples({value});
        }
        const auto result = Convert(recording);
        ASSERT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, State);
        const std::string table = Table();
        // The time title "Time, s" fits into the first title row; the other three rows hold an
        // empty cell for it, so the columns stay aligned.
        const std::string titles = c.Numbered ? "    ;Time, s;R.P.M.,r;Vaporize;\r\n"
                                                "    ;;pm;r temper;\r\n"
                                                "    ;;;ature,\xB0"
                                                "C;\r\n"
                                                "    ;;;;\r\n"
                                              : "Time, s;R.P.M.,r;Vaporize;\r\n"
                                                ";pm;r temper;\r\n"
                                                ";;ature,\xB0"
                                                "C;\r\n"
                                                ";;;\r\n";
        // The first empty line closes the header block, so the titles begin four bytes after the
        // start of that double line end.
        EXPECT_EQ(table.substr(table.find("\r\n\r\n") + 4), titles + c.Rows) << c.Field;
    }
}

// Without a frequency there is no time: the table is refused and the previous one stays.
TEST_F(Conversion, TimeColumnNeedsTheRecordingsFrequency) {
    State.Settings.Time_Column = true;
    // A table from before makes the refusal visible on disk: it must still have its old contents
    // after both attempts.
    Folder.Write("trip.csv", "previous table");
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    // A frequency of zero is accepted without the time column and shown as "Maximum". With the
    // column it is refused, as the time of a row is divided by it.
    auto result = Convert(Samples({1, 2}, Header_Area("  0" + Header_Line.substr(3))));
    EXPECT_EQ(result.Status, Convert_Status::Refused);
    EXPECT_NE(Message_Of(result, State).find("frequency"), std::string::npos)
        << Message_Of(result, State);
    EXPECT_EQ(Table(), "previous table");

    Configure(Two_Channels);  // no [CAP]: no header, no frequency
    result = Convert(Samples({1, 2}));
    EXPECT_EQ(result.Status, Convert_Status::Refused);
    EXPECT_NE(Message_Of(result, State).find("[CAP]"), std::string::npos)
        << Message_Of(result, State);
    EXPECT_EQ(Table(), "previous table");
}

// Tables go into the chosen output folder; one that cannot take them says so.
TEST_F(Conversion, OutputFolderTakesTheTables) {
    Configure(Two_Channels);
    // The folder is made beforehand, since a conversion does not create its output folder; the
    // "missing" case below depends on that.
    std::filesystem::create_directory(Folder / "tables");
    State.Settings.Output_Folder = Folder / "tables";
    auto result = Convert(Samples({850, 235}));
    EXPECT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, State);
    EXPECT_EQ(result.Table_Path, Folder / "tables" + platform::Path_Separator + "trip.csv");
    EXPECT_EQ(Read_Bytes(result.Table_Path), Titles + "850;23,5;\r\n");
    EXPECT_FALSE(Table_Exists());
    EXPECT_FALSE(result.Not_Created);

    State.Settings.Output_Folder = Folder / "missing";
    result = Convert(Samples({850, 235}));
    EXPECT_EQ(result.Status, Convert_Status::Failed);
    // Not_Created tells a table that could not be created from other failures that also carry the
    // status Failed.
    EXPECT_TRUE(result.Not_Created);
    EXPECT_NE(Message_Of(result, State).find(Folder / "missing"), std::string::npos)
        << Message_Of(result, State);
    // There is no falling back to the recording's own folder when the chosen one cannot be used.
    EXPECT_FALSE(Table_Exists());
}

TEST_F(Conversion, OtherWidthsAndShortLinesCutTheHeaderAsTheyFall) {
    // The widths add up to more than Length: the last fields come out short or empty.
    Configure(Two_Channels +
              "[CAP]\r\nLength=20\r\nFrequency=2\r\nFile_Date=8\r\nFile_Time=4\r\n"
              "ECU_Name=4\r\nECU_Date=-3\r\nECU_Version=9\r\n");
    std::string area = "10141220260941 ECUxxxxxxxx";
    // Length=20 puts the first sample at byte 40, twice Length.
    area.resize(40, '\0');
    Convert(Samples({7, 8}, area));
    EXPECT_EQ(Table(),
              "File data;Frequency = 10,sec;;Date: 14122026;;Time: 0941;;\r\n"
              "ECU data;Name: ECU;;Date: ;;Version: xx;;\r\n\r\n" +
                  Titles + "7;0,8;\r\n");

    // A header line shorter than Length, ended by the end-of-text mark.
    Configure(Two_Channels + "[CAP]\r\nECU_Name=16\r\n");
    // The end-of-text byte ends the line even though more text follows, so "11:00" is not read as
    // the time and all later fields come out empty. The literal is split because the digits after
    // \x1A would be taken into the escape.
    std::string short_area =
        "  120.01.2025\x1A"
        "11:00";
    short_area.resize(96, ' ');
    Convert(Samples({7, 8}, short_area));
    EXPECT_EQ(Table().substr(0, Table().find(Titles)),
              "File data;Frequency =   1,sec;;Date: 20.01.2025;;Time: ;;\r\n"
              "ECU data;Name: ;;Date: ;;Version: ;;\r\n\r\n");
}

TEST_F(Conversion, HeaderWithoutAnyLineEndIsReadOnlyAsFarAsNeeded) {
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    std::string recording = Header_Line;
    // With no line end in the first 96 bytes, a reader looking for one would run on into the
    // samples. The rows show that the samples are still read from byte 96.
    recording.resize(96, 'z');
    recording += Samples({850, 235, 870, 236});
    Convert(recording);
    EXPECT_EQ(Table().substr(Table().find(Titles) + Titles.size()), "850;23,5;\r\n870;23,6;\r\n");
}

TEST_F(Conversion, EmptyCapSectionCountsAsAbsent) {
    // The section holds a comment but no key. The recording is four bytes of samples with no
    // header, so its single row proves that reading began at byte 0.
    Configure(Two_Channels + "[CAP]\r\n; no widths\r\n");
    Convert(Samples({850, 235}));
    EXPECT_EQ(Table(), Titles + "850;23,5;\r\n");
}

TEST_F(Conversion, PartialLastFrameEndsWithoutLineEnd) {
    Configure(Three_Channels());
    State.Settings.Line_Number = true;
    // Seven samples fill two frames of three and one cell of a third. The row ends after the
    // separator of its last cell, without a line end.
    Convert(Samples({1, 2, 3, 4, 5, 6, 7}) + "\x01");  // a lone last byte is not read
    EXPECT_EQ(Table(),
              "    ;A;B;C;\r\n    ;;;;\r\n    ;;;;\r\n    ;;;;\r\n"
              "1   ;1;2;3;\r\n2   ;4;5;6;\r\n3   ;7;");
}

TEST_F(Conversion, PartialLastFrameWithoutNumbers) {
    Configure(Three_Channels("011"));
    // An inactive channel still takes its sample in each frame. The cut frame is 4, 5; the 4
    // belongs to A and is skipped, so the row is "5;".
    Convert(Samples({1, 2, 3, 4, 5}));
    EXPECT_EQ(Table(), "B;C;\r\n;;\r\n;;\r\n;;\r\n2;3;\r\n5;");
}

TEST_F(Conversion, ExactFramesEndWithTheLastLineEnd) {
    Configure(Three_Channels("101"));
    Convert(Samples({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Table(), "A;C;\r\n;;\r\n;;\r\n;;\r\n1;3;\r\n4;6;\r\n");
}

// What the window reports after a conversion: the table's rows (an incomplete last frame
// makes a row) and the channels written.
TEST_F(Conversion, TellsRowsAndChannelsWritten) {
    struct Case {
        const char* Active;
        std::string Recording;
        std::int64_t Rows;
        std::int64_t Columns;
    };
    // Rows count frames rounded up: seven samples at three per frame make three rows. Columns
    // count active channels, so a table without any still reports its rows, here with 0 columns.
    const std::vector<Case> cases{
        {"111", Samples({1, 2, 3, 4, 5, 6}), 2, 3},
        {"101", Samples({1, 2, 3, 4, 5, 6, 7}), 3, 2},
        {"000", Samples({1, 2, 3}), 1, 0},
        {"011", Samples({1, 2, 3}), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Active);
        Configure(Three_Channels(c.Active));
        const auto result = Convert(c.Recording);
        EXPECT_EQ(result.Status, Convert_Status::Converted);
        EXPECT_EQ(result.Rows, c.Rows);
        EXPECT_EQ(result.Columns, c.Columns);
    }
}

TEST_F(Conversion, NoActiveChannelsGiveEmptyCells) {
    Configure(Three_Channels("000"));
    Convert(Samples({1, 2, 3, 4, 5, 6}));
    // Four title rows and two data rows remain as bare line ends. With row numbers on, each row
    // holds just the number cell and its separator.
    EXPECT_EQ(Table(), "\r\n\r\n\r\n\r\n\r\n\r\n");
    State.Settings.Line_Number = true;
    Convert(Samples({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Table(), "    ;\r\n    ;\r\n    ;\r\n    ;\r\n1   ;\r\n2   ;\r\n");
}

TEST_F(Conversion, RowNumbersAreNeverCut) {
    // The single channel is inactive, which leaves the row number as the whole row. 100000 rows
    // take the number past its padded width of four.
    Configure("[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=A\r\n1_Active=0\r\n");
    State.Settings.Line_Number = true;
    const std::string one_sample = Samples({0});
    std::string recording;
    for (int i = 0; i < 100000; ++i) {
        recording += one_sample;
    }
    Convert(recording);
    std::istringstream lines(Table());
    std::vector<std::string> rows;
    // getline splits at the line feed, so each line keeps its carriage return, and the expected
    // texts below end in \r.
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 4u + 100000u);
    EXPECT_EQ(rows[4 + 0], "1   ;\r");
    // After four title rows, index 4 + k is row k + 1. Row 9999 just fills the four characters;
    // from 10000 on the cell grows instead of losing digits.
    EXPECT_EQ(rows[4 + 9998], "9999;\r");
    EXPECT_EQ(rows[4 + 9999], "10000;\r");
    EXPECT_EQ(rows[4 + 99999], "100000;\r");
}

TEST_F(Conversion, EverySampleValueGetsItsExactCell) {
    // Covers all 65536 sample values for each number of decimals, from none to far more digits
    // than a sample has.
    for (const int prec : {0, 1, 2, 3, 9, 10, 200}) {
        Configure("[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=A\r\n1_Prec=" + std::to_string(prec) +
                  "\r\n");
        std::string recording;
        // The counter is an int because a 16-bit one could not go past 32767 to end the loop.
        for (int value = -32768; value <= 32767; ++value) {
            recording += Samples({static_cast<std::int16_t>(value)});
        }
        Convert(recording);
        std::string expected = "A;\r\n;\r\n;\r\n;\r\n";
        for (int value = -32768; value <= 32767; ++value) {
            // The expected cells come from the general formatting function, so this checks that
            // the table writer agrees with it for each value, not the function itself.
            expected += Fixed_Point_Text(value, prec, ',') + ";\r\n";
        }
        ASSERT_EQ(Table(), expected) << prec;
    }
}

TEST_F(Conversion, ProgressIsReportedInFewSteps) {
    Configure("[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=A\r\n");
    std::string recording;
    for (int i = 0; i < 300000; ++i) {
        // The cast wraps above 32767, which does no harm: the test looks at progress and not at
        // cells.
        recording += Samples({static_cast<std::int16_t>(i)});
    }
    Convert(recording);
    EXPECT_EQ(Outlets.Maximum, 300000);
    ASSERT_FALSE(Outlets.Positions.empty());
    // 300000 rows may give at most 102 reports, so they must not come per row, but at least 50, so
    // the gauge still moves evenly enough to watch.
    EXPECT_LE(Outlets.Positions.size(), 102u);
    EXPECT_GE(Outlets.Positions.size(), 50u);
    EXPECT_EQ(Outlets.Positions.front(), 1);
    EXPECT_EQ(Outlets.Positions.back(), 300001);
    EXPECT_TRUE(std::is_sorted(Outlets.Positions.begin(), Outlets.Positions.end()));
}

TEST_F(Conversion, TableIsNamedAfterTheRecording) {
    Configure(Two_Channels);
    State.Settings.Launch_Excel = true;
    // Just the last extension is replaced, so "a.b.osc" keeps its inner dot. A name without an
    // extension gets .csv added.
    for (const auto& [recording, table] :
         {std::pair{"a.b.osc", "a.b.csv"}, std::pair{"trip", "trip.csv"}}) {
        State.Settings.File_OSC_Name = recording;
        const auto result = Convert(Samples({1, 2}));
        EXPECT_EQ(result.Table_Path, Folder / table);
        EXPECT_TRUE(platform::File_Exists(Folder / table));
        EXPECT_EQ(Outlets.Opened.back(), Folder / table);  // opened when asked to
    }
}

TEST_F(Conversion, RefusesATableOpenElsewhereAndLeavesItAlone) {
    Configure(Two_Channels);
    State.Settings.Launch_Excel = true;
    const std::string expected_message =
        "File is already open. To make the conversion necessary to close the file \"trip.csv\"";
    const std::string table = Folder.Write("trip.csv", "old table");

    // Tries a conversion and checks the full refusal text. The message names the lock file when
    // that file is the only sign of use; otherwise lock_file stays empty. Nothing may have been
    // opened by any attempt so far, as the list of opened tables adds up.
    auto expect_refused = [&](const char* how, const std::string& lock_file = {}) {
        const auto result = Convert(Samples({1, 2}));
        EXPECT_EQ(result.Status, Convert_Status::Refused) << how;
        // A lock file alone is named, with what to do about it.
        const std::string message =
            lock_file.empty() ? expected_message
                              : expected_message + "\nThe lock file " + lock_file +
                                    " says it is open. Close the program that has the table "
                                    "open; if none has, delete that file.";
        EXPECT_EQ(Message_Of(result, State), message) << how;
        EXPECT_EQ(result.Lock_File, lock_file) << how;
        EXPECT_TRUE(Outlets.Opened.empty()) << how;
    };
    auto expect_kept = [&](const char* how) { EXPECT_EQ(Read_Bytes(table), "old table") << how; };

    std::filesystem::permissions(table, std::filesystem::perms::owner_read);
    expect_refused("read-only");
    expect_kept("read-only");
    // Write permission is given back first, so that the next refusal can come from nothing but the
    // other holder.
    std::filesystem::permissions(
        table, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        // The hold lasts until the end of the block; the old contents are compared after it has
        // ended.
        const test_support::Held_Elsewhere lock(table);
        expect_refused("held by another program");
    }
    expect_kept("held by another program");
    // This is the name LibreOffice gives the lock file it puts beside an open document. Its
    // presence is enough for a refusal, although nothing holds the table here.
    const std::string office_lock = Folder.Write(".~lock.trip.csv#", "x");
    expect_refused("an office lock file", office_lock);
    expect_kept("an office lock file");
    {
        // A program that has the table open says more than the lock file beside it.
        const test_support::Held_Elsewhere lock(table);
        expect_refused("held, and a lock file");
    }
    std::filesystem::remove(office_lock);

    // With every obstacle gone the same conversion succeeds, so the refusals before it left
    // nothing that blocks the table.
    EXPECT_EQ(Convert(Samples({1, 2})).Status, Convert_Status::Converted);
}

TEST_F(Conversion, RefusalTextComesFromTheLanguage) {
    Configure(Two_Channels);
    // A language line is a key, a blank and the text. The conversion adds the table's name in
    // quotes after the text.
    Folder.Write("Test.lng", "x\r\nMSG_FileIsOpen Close the table first:\r\n");
    State.Settings.Language = "Test";
    const std::string table = Folder.Write("trip.csv", "old");
    std::filesystem::permissions(table, std::filesystem::perms::owner_read);
    EXPECT_EQ(Message_Of(Convert(Samples({1, 2})), State), "Close the table first: \"trip.csv\"");
}

// Every refusal and failure is a text of the language with the file and reason in its places;
// the built-in English stands in for a key the language file lacks.
TEST_F(Conversion, MessagesAreTextsOfTheLanguage) {
    std::filesystem::copy_file(std::string(DATA_FOLDER) + "/Russian.lng", Folder / "Russian.lng");
    State.Settings.Language = "Russian";
    Configure("[LOG]\r\nQuantity_GEN=0\r\n");
    EXPECT_EQ(Message_Of(Convert(Samples({1, 2})), State),
              Folder / "KV_ECU.cfg" + ": в конфигурации нет параметров");
    // Overwrites the language file under the same name, now without any message keys. The English
    // message below shows that the earlier texts were not kept from the first reading.
    Folder.Write("Russian.lng", "Single_Byte_Character 204\r\n");
    Configure(Two_Channels);
    // One byte is half a sample, so there is nothing to make a row of.
    const auto result = Convert("\x01");  // a recording cut inside its first sample
    EXPECT_EQ(Message_Of(result, State),
              Folder / "trip.osc" + ": the recording ends before its first sample");
}

// The titles are in the conversion's language, whatever language the channels were loaded or
// last shown in.
TEST_F(Conversion, TitlesAreInTheLanguageOfTheConversion) {
    Configure(Two_Channels);  // while the language is English
    // Gives texts for the two names but none for the units, which therefore keep their built-in
    // form. "Turns,rpm" is again cut after eight characters, and "Tv,\xB0C" fits into one row.
    Folder.Write("Short.lng", "Single_Byte_Character 1\r\nRPM Turns\r\nTempVap Tv\r\n");
    State.Settings.Language = "Short";
    ASSERT_EQ(Convert(Samples({850, 235})).Status, Convert_Status::Converted);
    EXPECT_EQ(Table(),
              "Turns,rp;Tv,\xB0"
              "C;\r\nm;;\r\n;;\r\n;;\r\n850;23,5;\r\n");
}

// A batch converts each recording in turn with the same request; a refusal stops none of the
// others, and a stop leaves the rest unstarted.
TEST_F(Conversion, BatchGoesOnPastARefusalAndStopsWhenAsked) {
    Configure(Two_Channels);
    const std::string one = Folder.Write("one.osc", Samples({850, 235}));
    // The recording that fails stands in the middle, so the third one shows whether the batch went
    // on.
    const std::string two = Folder.Write("two.osc", "\x01");  // ends before its first sample
    const std::string three = Folder.Write("three.osc", Samples({870, 236}));
    // Writes down the order of the batch's calls and asks for a stop from within Finished, so the
    // request arrives between two recordings and not during a conversion.
    struct Lines final : Batch_Outlet {
        void Starting(std::size_t index, std::size_t count, const std::string& recording) override {
            Said.push_back("start " + std::to_string(index) + "/" + std::to_string(count) + " " +
                           recording);
        }
        void Finished(const Batch_Outcome& outcome) override {
            Said.push_back("end " + outcome.Recording);
            Stop = Stop_After_First;
        }
        bool Stop_Requested() override { return Stop; }
        std::vector<std::string> Said;
        bool Stop_After_First = false;
        bool Stop = false;
    } lines;
    // The request names trip.osc, which this test does not create. The batch puts each path of its
    // list in that place and keeps the other options.
    const Conversion_Request request = Request_Of(State);
    auto outcomes = Convert_Batch(request, {one, two, three}, Outlets.Outlets(), lines);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].Result.Status, Convert_Status::Converted);
    EXPECT_EQ(outcomes[1].Result.Status, Convert_Status::Failed);
    EXPECT_EQ(Message_Of(outcomes[1].Result, State),
              two + ": the recording ends before its first sample");
    EXPECT_FALSE(outcomes[0].Result.Problem);
    EXPECT_FALSE(outcomes[2].Result.Problem);
    EXPECT_EQ(outcomes[2].Result.Status, Convert_Status::Converted);
    EXPECT_NE(Read_Bytes(Folder / "three.csv").find("870;23,6;"), std::string::npos);
    // Indexes count from 0, and a failed recording gets its Finished call like the others, so
    // starts and ends stay paired.
    EXPECT_EQ(lines.Said,
              (std::vector<std::string>{"start 0/3 " + one, "end " + one, "start 1/3 " + two,
                                        "end " + two, "start 2/3 " + three, "end " + three}));

    lines.Said.clear();
    lines.Stop_After_First = true;
    outcomes = Convert_Batch(request, {one, two, three}, Outlets.Outlets(), lines);
    // The result still has one outcome per recording after a stop. Started tells those not reached
    // from those that were converted or failed.
    EXPECT_TRUE(outcomes[0].Started);
    EXPECT_FALSE(outcomes[1].Started);
    EXPECT_FALSE(outcomes[2].Started);
    EXPECT_EQ(lines.Said, (std::vector<std::string>{"start 0/3 " + one, "end " + one}));
}

TEST_F(Conversion, RefusalsThatWriteNothing) {
    struct Case {
        const char* What;
        std::string Config;  // empty: no configuration file
        Convert_Status Status;
        const char* Message_Part;
    };
    const Case cases[] = {
        {"missing configuration", "", Convert_Status::Config_Missing, "KV_ECU.cfg: no such file"},
        {"no parameters", "[LOG]\r\nQuantity_GEN=0\r\n", Convert_Status::Refused,
         "has no parameters"},
        {"negative length", Two_Channels + "[CAP]\r\nLength=-1\r\n", Convert_Status::Refused,
         "invalid configuration"},
    };
    for (const auto& c : cases) {
        // Removes the configuration of the case before; otherwise a case without one would find
        // the old file.
        std::filesystem::remove(Folder / "KV_ECU.cfg");
        if (!c.Config.empty()) {
            Configure(c.Config);
        }
        const auto result = Convert(Samples({1, 2}));
        EXPECT_EQ(result.Status, c.Status) << c.What;
        EXPECT_NE(Message_Of(result, State).find(c.Message_Part), std::string::npos) << c.What;
        // A refusal has to carry a problem to report as well as its status, a missing
        // configuration included.
        EXPECT_TRUE(result.Problem.has_value()) << c.What;
        EXPECT_FALSE(Table_Exists()) << c.What;
    }
}

TEST_F(Conversion, MissingRecordingIsAFailureNotASuccess) {
    Configure(Two_Channels);
    State.Settings.Launch_Excel = true;
    State.Settings.File_OSC_Name = "gone.osc";
    // Called directly because the fixture's Convert would first create the missing recording.
    const auto result = Convert_Recording(State, Outlets.Outlets());
    EXPECT_EQ(result.Status, Convert_Status::Failed);
    EXPECT_NE(Message_Of(result, State).find(Folder / "gone.osc"), std::string::npos);
    EXPECT_FALSE(platform::File_Exists(Folder / "gone.csv"));
    EXPECT_TRUE(Outlets.Opened.empty());
}

TEST_F(Conversion, UnusableRecordingsAndTablesAreFailures) {
    Configure(Two_Channels);
    State.Settings.Launch_Excel = true;
    State.Settings.Line_Number = true;

    // A folder where the table goes.
    std::filesystem::create_directory(Folder / "trip.csv");
    auto result = Convert(Samples({1, 2}));
    EXPECT_EQ(result.Status, Convert_Status::Failed);
    EXPECT_NE(Message_Of(result, State).find(Folder / "trip.csv"), std::string::npos);
    // remove fails on a folder that is not empty, so this also shows that nothing was left inside
    // it.
    std::filesystem::remove(Folder / "trip.csv");

    // A folder given as the recording.
    std::filesystem::create_directory(Folder / "folder.osc");
    // The folder itself stands in for the recording, so again the conversion is called without
    // writing any bytes.
    State.Settings.File_OSC_Name = "folder.osc";
    result = Convert_Recording(State, Outlets.Outlets());
    EXPECT_EQ(result.Status, Convert_Status::Failed);
    EXPECT_NE(Message_Of(result, State).find("Is a directory"), std::string::npos);
    EXPECT_FALSE(Table_Exists());
    EXPECT_FALSE(platform::File_Exists(Folder / "folder.csv"));
    EXPECT_TRUE(Outlets.Opened.empty());
}

// A window stops a conversion through its progress outlet: the previous table stays whole,
// nothing of the new one is left, and no message is shown.
TEST_F(Conversion, CancelledConversionLeavesThePreviousTable) {
    // Asks for a stop once three positions have been reported, which puts it in the middle of the
    // rows rather than before the first.
    struct Cancelling_Outlets : Recording_Outlets {
        bool Cancel_Requested() override { return Positions.size() >= 3; }
    } outlets;
    Configure(Two_Channels);
    // 400000 bytes are 200000 samples, or 100000 rows of two channels: long enough for more than
    // three progress reports.
    Folder.Write("trip.osc", std::string(400000, '\x01'));
    Folder.Write("trip.csv", "previous table");
    const auto result = Convert_Recording(State, outlets.Outlets());
    EXPECT_EQ(result.Status, Convert_Status::Cancelled);
    // No position follows the stop, not even the closing one that a completed conversion reports.
    EXPECT_EQ(outlets.Positions.size(), 3u);
    ASSERT_TRUE(result.Problem);
    EXPECT_EQ(result.Problem->Key, "MSG_Cancelled");
    EXPECT_EQ(Table(), "previous table");
    // The three entries are the configuration, the recording and the previous table; a leftover
    // partial table would be a fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path()),
                            std::filesystem::directory_iterator()),
              3);
}

// Bytes of the header go into the message escaped: an ESC must not reach a terminal and a NUL
// must not cut the text.
TEST_F(Conversion, HeaderBytesInMessagesAreEscaped) {
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    // The length is passed because the text would otherwise end at the NUL. The literal is split
    // before the 5, as \05 would be read as one octal escape.
    const std::string field(
        "\x1b\0"
        "5",
        3);
    const auto result = Convert(Samples({1, 2}, Header_Area(field + Header_Line.substr(3))));
    EXPECT_EQ(result.Status, Convert_Status::Failed);
    EXPECT_EQ(Message_Of(result, State),
              Folder / "trip.osc" + ": the frequency field \"\\x1b\\x005\" is not a whole number");
}

TEST_F(Conversion, TableNeverOverwritesTheRecording) {
    Configure(Two_Channels);
    const std::string recording = Samples({850, 235});

    // A recording named like its own table.
    State.Settings.File_OSC_Name = "trip.csv";
    auto result = Convert(recording);
    EXPECT_EQ(result.Status, Convert_Status::Refused);
    EXPECT_NE(Message_Of(result, State).find("would overwrite"), std::string::npos);
    EXPECT_EQ(Read_Bytes(Folder / "trip.csv"), recording);

    // A table name that is a link to the recording (links need no privilege on POSIX systems).
#ifndef _WIN32
    Folder.Write("real.osc", recording);
    // Here the two names differ and just the link makes them one file, so comparing paths as text
    // would not be enough to refuse.
    std::filesystem::create_symlink(Folder / "real.osc", Folder / "real.csv");
    State.Settings.File_OSC_Name = "real.osc";
    result = Convert_Recording(State, Outlets.Outlets());
    EXPECT_EQ(result.Status, Convert_Status::Refused);
    EXPECT_EQ(Read_Bytes(Folder / "real.osc"), recording);
#endif
}

TEST_F(Conversion, DecimalsBeyondTheCellTablesAreExactToo) {
    Configure(Three_Channels("111", 12));
    Convert(Samples({1, 2, -5}));
    // The table ends with a line end, so the search starts three characters before its end to skip
    // that one. It finds the line end before the last row, and the row starts two characters
    // later.
    EXPECT_EQ(Table().substr(Table().rfind("\r\n", Table().size() - 3) + 2),
              "1;2;-0,000000000005;\r\n");
}

}  // namespace
}  // namespace converter
