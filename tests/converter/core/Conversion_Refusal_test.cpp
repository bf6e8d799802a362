// Whatever stops a conversion, and at whatever step, the previous table stays byte for byte and
// no new file is left beside it; a conversion that finishes writes a workbook a strict reader
// accepts, also from a recording whose last frame is cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "platform/Files.h"
#include "tests/converter/core/Converter_Fixture.h"
#include "tests/support/Held_Elsewhere.h"
#include "tests/support/Workbook_Check.h"

namespace converter {
namespace {

using test_support::Make_State;
using test_support::Message_Of;
using test_support::Read_Bytes;
using test_support::Recording_Outlets;
using test_support::Samples;
using test_support::Temp_Folder;
using test_support::Two_Channels;

// Length=48 goes with a first sample at byte 96, the size of Header_Area, so it counts units of
// two bytes. Change one and the other must follow.
const std::string With_Cap = Two_Channels + "[CAP]\r\nLength=48\r\n";

// The header line with the given frequency field, padded to the first sample at byte 96.
std::string Header_Area(const std::string& frequency = "  5") {
    std::string area = frequency + "14.12.202609:41  KV-ECU 4 cyl  01.03.20251.05\r\n";
    area.resize(96, '\0');
    return area;
}

// Outlets that do something to the conversion's files when it reports its first row, or ask
// it to stop.
struct Meddling_Outlets : Recording_Outlets {
    void Set_Position(std::int64_t position) override {
        Recording_Outlets::Set_Position(position);
        // The base class has just recorded this position, so a size of 1 means the first report
        // and the hook runs once.
        if (Positions.size() == 1 && At_First_Row) {
            At_First_Row();
        }
    }
    // Waiting for two reported positions makes the stop fall in the middle of the work and not
    // before it starts.
    bool Cancel_Requested() override { return Cancel && Positions.size() >= 2; }

    std::function<void()> At_First_Row;
    bool Cancel = false;
};

// The names in a folder.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class Refused_Conversion : public ::testing::TestWithParam<Table_Type> {
  public:  // the cases' set-ups reach the folder and the state
    void SetUp() override {
        // Launching is switched on so that an empty Opened list after a stopped conversion means
        // something.
        State.Settings.Launch_Excel = true;
        State.Settings.File_OSC_Name = "trip.osc";
        State.Settings.Table_Format = GetParam();
        // The table takes the recording's name, with the extension of the format under test.
        Table = Folder / (GetParam() == Table_Type::Xlsx ? "trip.xlsx" : "trip.csv");
    }

    Temp_Folder Folder;
    Converter_State State = Make_State(Folder);
    std::string Table;
};

// Every case runs twice, with an earlier table and without one, except those that need a table to
// block. The folder's listing is taken just before the conversion and compared afterwards, so a
// leftover temporary file shows up as well as a new table.
TEST_P(Refused_Conversion, LeavesThePreviousTableAndNoNewFile) {
    struct Case {
        const char* What;
        std::string Config;
        std::string Recording;
        Convert_Status Status;
        // Makes the case before the conversion (and undoes it after, when it returns a guard).
        std::function<std::shared_ptr<void>(Refused_Conversion&, Meddling_Outlets&)> Setup = {};
        // Such a case is skipped when there is no table, as its set-up acts on the existing file.
        bool Needs_Previous = false;  // a refusal of the table itself
    };
    // Long enough that much is still unread when the first rows are reported, which the read error
    // and the cancellation depend on.
    const std::string long_recording(300000, '\x01');
    const auto time_column = [](Refused_Conversion& test, Meddling_Outlets&) {
        test.State.Settings.Time_Column = true;
        return std::shared_ptr<void>();
    };
    // Refused stands for an unusable configuration, a time column that cannot be worked out, or a
    // blocked table; Failed for a recording that cannot be read as it should. A frequency of "  0"
    // is refused here with the time column on, while "5x " fails even with it off.
    const Case cases[] = {
        {"no parameters", "[LOG]\r\nQuantity_GEN=0\r\n", Samples({1, 2}), Convert_Status::Refused},
        {"negative Length", Two_Channels + "[CAP]\r\nLength=-1\r\n", Samples({1, 2}),
         Convert_Status::Refused},
        {"time column without [CAP]", Two_Channels, Samples({1, 2}), Convert_Status::Refused,
         time_column},
        {"time column without frequency", With_Cap, Samples({1, 2}, Header_Area("  0")),
         Convert_Status::Refused, time_column},
        {"frequency not a number", With_Cap, Samples({1, 2}, Header_Area("5x ")),
         Convert_Status::Failed},
        {"ends before its first sample", With_Cap, Header_Area().substr(0, 30),
         Convert_Status::Failed},
        {"one byte without [CAP]", Two_Channels, "\x01", Convert_Status::Failed},
        {"missing recording", Two_Channels, "", Convert_Status::Failed,
         [](Refused_Conversion& test, Meddling_Outlets&) {
             std::filesystem::remove(test.Folder / "trip.osc");
             return std::shared_ptr<void>();
         }},
        {"read error part way", Two_Channels, long_recording, Convert_Status::Failed,
         [](Refused_Conversion& test, Meddling_Outlets& outlets) {
             // The file shrinks from 300000 bytes to 1000 after the first row, so the conversion
             // meets its end where it still expects data.
             outlets.At_First_Row = [&test] {
                 std::filesystem::resize_file(test.Folder / "trip.osc", 1000);
             };
             return std::shared_ptr<void>();
         }},
        {"cancelled", Two_Channels, long_recording, Convert_Status::Cancelled,
         [](Refused_Conversion&, Meddling_Outlets& outlets) {
             outlets.Cancel = true;
             return std::shared_ptr<void>();
         }},
        {"table read-only", Two_Channels, Samples({1, 2}), Convert_Status::Refused,
         [](Refused_Conversion& test, Meddling_Outlets&) {
             std::filesystem::permissions(test.Table, std::filesystem::perms::owner_read);
             // The guard gives back the right to write, so that the next case can replace the
             // table.
             return std::shared_ptr<void>(nullptr, [&test](void*) {
                 std::filesystem::permissions(test.Table, std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
             });
         },
         true},
        {"table held by another program", Two_Channels, Samples({1, 2}), Convert_Status::Refused,
         [](Refused_Conversion& test, Meddling_Outlets&) {
             // Converting to shared_ptr<void> keeps the original deleter, so the hold still ends
             // properly when the guard is reset.
             return std::shared_ptr<void>(
                 std::make_shared<test_support::Held_Elsewhere>(test.Table));
         },
         true},
        {"office lock file", Two_Channels, Samples({1, 2}), Convert_Status::Refused,
         [](Refused_Conversion& test, Meddling_Outlets&) {
             // Folder.Write takes a name within the folder, so the folder's path and the one
             // separator after it are cut from the full path.
             test.Folder.Write(
                 platform::Office_Lock_File_Path(test.Table).substr(test.Folder.Path().size() + 1),
                 "x");
             // No guard is returned, because removing the lock file before the second listing
             // would make it differ from the first. The loop removes it at the end instead.
             return std::shared_ptr<void>();
         },
         true},
    };
    for (const bool previous : {true, false}) {
        for (const auto& c : cases) {
            if (c.Needs_Previous && !previous) {
                continue;
            }
            const std::string what = std::string(c.What) + (previous ? "" : ", no table before");
            Folder.Write("KV_ECU.cfg", c.Config);
            Folder.Write("trip.osc", c.Recording);
            // The state is shared by all cases, so a time column switched on by an earlier one has
            // to be cleared.
            State.Settings.Time_Column = false;
            // remove() reports a missing file by returning false and does not throw, so this also
            // serves when there is no table.
            std::filesystem::remove(Table);
            if (previous) {
                Folder.Write(std::filesystem::path(Table).filename().string(), "previous table");
            }
            Load_CFG(State);
            Meddling_Outlets outlets;
            std::shared_ptr<void> guard;
            if (c.Setup) {
                // The set-up runs after the files are written and the configuration is loaded,
                // since it may delete or lock one of them.
                guard = c.Setup(*this, outlets);
            }
            // Taken after the set-up, so a recording it removed or a lock file it added does not
            // count as a change.
            const std::set<std::string> before = Listing(Folder.Path());

            const Convert_Result result = Convert_Recording(State, outlets.Outlets());

            // The block has to be lifted before the table is read back, as a file held by another
            // program may be unreadable.
            guard.reset();
            EXPECT_EQ(result.Status, c.Status) << what << ": " << Message_Of(result, State);
            // Each says why.
            EXPECT_TRUE(result.Problem) << what;
            EXPECT_EQ(Listing(Folder.Path()), before) << what;
            if (previous) {
                EXPECT_EQ(Read_Bytes(Table), "previous table") << what;
            }
            EXPECT_TRUE(outlets.Opened.empty()) << what;
            // Clears the lock file of the last case, which would otherwise block the first case of
            // the next round.
            std::filesystem::remove(platform::Office_Lock_File_Path(Table));
        }
    }
}

// A recording cut inside a frame (a pulled cable, a full stick) still gives a whole table: the
// last row holds the samples there are, and the result says how many.
TEST_P(Refused_Conversion, CutLastFrameGivesASoundTableAndSaysSo) {
    Folder.Write("KV_ECU.cfg", With_Cap);
    Load_CFG(State);
    // The line number leads each row, padded to four characters, so the expected endings show
    // which row was the last.
    State.Settings.Line_Number = true;
    State.Settings.Launch_Excel = false;
    struct Case {
        std::string Recording;
        // The number of samples in an incomplete last frame; 0 means that the last frame is whole.
        std::int64_t Cut;
        const char* Csv_Ending;
    };
    // A frame is two samples, one for each channel. 850, 235, 870 thus make one whole row and a
    // second holding just 870, a cut of 1. The lone byte \x07 is less than a sample and leaves the
    // count at 1. The fourth sample, 236, completes row 2 and is shown with one decimal as 23,6.
    const Case cases[] = {
        {Samples({850, 235, 870}, Header_Area()), 1, "2   ;870;"},  // past the last whole frame
        {Samples({850}, Header_Area()) + "\x07", 1, "1   ;850;"},   // and a byte, no sample
        {Samples({850, 235, 870, 236}, Header_Area()), 0, "2   ;870;23,6;\r\n"},
    };
    for (const auto& c : cases) {
        Folder.Write("trip.osc", c.Recording);
        Recording_Outlets outlets;
        const Convert_Result result = Convert_Recording(State, outlets.Outlets());
        ASSERT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, State);
        EXPECT_EQ(result.Cut_Frame_Samples, c.Cut);
        // The line number column is not counted: the two entries are the two channels.
        EXPECT_EQ(result.Frame_Entries, 2);
        if (c.Cut == 0) {
            EXPECT_FALSE(result.Warning);
        } else {
            // ASSERT leaves the test here if there is no warning, so the next line does not
            // dereference an empty one.
            ASSERT_TRUE(result.Warning);
            EXPECT_EQ(Worded(Request_Of(State), *result.Warning),
                      Folder / "trip.osc" +
                          ": the last frame holds 1 of 2 samples: the recording was cut short, "
                          "or the configuration " +
                          Folder / "KV_ECU.cfg" + " does not match it");
        }
        // A cut frame is a warning beside a finished table; a problem is kept for conversions that
        // did not finish.
        EXPECT_FALSE(result.Problem);
        if (GetParam() == Table_Type::Xlsx) {
            EXPECT_EQ(Workbook_Fault(Table), "");
        } else {
            // The table ends as the recording does: the cut row without a line end.
            EXPECT_TRUE(Read_Bytes(Table).ends_with(c.Csv_Ending)) << Read_Bytes(Table);
        }
    }
}

// Runs both tests once for each format. The function supplies the readable suffix of the test
// names, which GoogleTest requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Tables, Refused_Conversion,
                         ::testing::Values(Table_Type::Csv, Table_Type::Xlsx),
                         [](const ::testing::TestParamInfo<Table_Type>& table) {
                             return table.param == Table_Type::Xlsx ? std::string("Workbook")
                                                                    : std::string("Csv");
                         });

}  // namespace
}  // namespace converter
