/*
 * Checks Write_Lines by the files it leaves on disk. One test blocks the target in three ways,
 * expects a Conversion_Refused with a given wording, and compares the old bytes once the block is
 * lifted. The other writes titles and cells as CSV under two code pages, compares the result byte
 * for byte, and then has a workbook checked for faults.
 */
#include "converter/core/plot/Cell_Lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/settings/Settings_File.h"
#include "platform/Files.h"
#include "tests/support/Held_Elsewhere.h"
#include "tests/support/Temp_Folder.h"
#include "tests/support/Workbook_Check.h"

namespace converter {
namespace {

using test_support::Read_Bytes;
using test_support::Temp_Folder;

// The degree sign is two bytes in UTF-8 (C2 B0), so the bytes written show which encoding was
// chosen.
const std::vector<Table_Line> Some_Lines = {
    {{"Channel", std::nullopt, 0}, {"Mean", std::nullopt, 0}},
    {{"T\xC2\xB0,v", std::nullopt, 0}, {"0,61", 0.61, 2}},
};

// A saved table that another program holds is refused in a conversion's words, and the file
// stays byte for byte, whatever the format.
TEST(Cell_Lines, HeldFilesAreRefusedAndKept) {
    struct Case {
        const char* What;
        // The block lasts as long as the returned pointer lives, so one loop can hold and release
        // every kind of block.
        std::function<std::shared_ptr<void>(const std::string& path)> Hold;
        const char* Message;
    };
    const Case cases[] = {
        {"locked by another program",
         [](const std::string& path) -> std::shared_ptr<void> {
             return std::make_shared<test_support::Held_Elsewhere>(path);
         },
         "File is already open"},
        {"an office lock file beside it",
         [](const std::string& path) -> std::shared_ptr<void> {
             const std::string lock = platform::Office_Lock_File_Path(path);
             platform::Replace_File(lock, "x");
             // A shared_ptr made from nullptr with a deleter still runs that deleter when the last
             // owner goes, so it serves as a plain clean-up guard.
             return std::shared_ptr<void>(nullptr,
                                          [lock](void*) { std::filesystem::remove(lock); });
         },
         "The lock file "},
        {"read-only",
         [](const std::string& path) -> std::shared_ptr<void> {
             test_support::Set_Read_Only(path, true);
             return std::shared_ptr<void>(
                 nullptr, [path](void*) { test_support::Set_Read_Only(path, false); });
         },
         "File is already open"},
    };
    for (const char* name : {"stats.csv", "stats.xlsx"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.What);
            Temp_Folder folder;
            const std::string path = folder.Write(name, "previous table");
            std::shared_ptr<void> hold = c.Hold(path);
            try {
                Write_Lines(path, Table_Format_Of_File(path), {"trip.osc"}, Some_Lines, ';', 1252);
                // ADD_FAILURE lets the loop go on to the byte comparison and the remaining cases,
                // where FAIL would return from the test.
                ADD_FAILURE() << "written";
            } catch (const Conversion_Refused& refusal) {
                Conversion_Request english;
                EXPECT_NE(Worded(english, refusal.Problem).find(c.Message), std::string::npos)
                    << Worded(english, refusal.Problem);
            }
            hold.reset();  // Windows reads no file another program holds
            EXPECT_EQ(Read_Bytes(path), "previous table");
        }
    }
}

// A .csv is in the code page where it holds every text, else UTF-8 with a byte-order mark (a
// recording's name in another script), never with "?" for a letter.
TEST(Cell_Lines, CsvInTheCodePageOrUTF8) {
    Temp_Folder folder;
    const std::string csv = folder / "map.csv";
    Write_Lines(csv, Table_Type::Csv, {"trip.osc: rows 1 to 2"}, Some_Lines, ';', 1252);
    // C2 B0 shrinks to the single byte B0 of code page 1252. The separator is a semicolon, so the
    // commas in "T°,v" and "0,61" need no quotes.
    EXPECT_EQ(Read_Bytes(csv), "trip.osc: rows 1 to 2\r\nChannel;Mean\r\nT\xB0,v;0,61\r\n");

    const std::string name = "\xD0\xBF\xD0\xBE\xD0\xB5\xD0\xB7\xD0\xB4\xD0\xBA\xD0\xB0.osc";
    Write_Lines(csv, Table_Type::Csv, {name}, Some_Lines, ';', 1252);
    // One name that 1252 lacks turns the whole file to UTF-8: the degree sign is now C2 B0 as
    // well, after the mark EF BB BF.
    EXPECT_EQ(Read_Bytes(csv), "\xEF\xBB\xBF" + name + "\r\nChannel;Mean\r\nT\xC2\xB0,v;0,61\r\n");
    // The same name is held by the Cyrillic code page.
    Write_Lines(csv, Table_Type::Csv, {name}, {{{"A", std::nullopt, 0}}}, ';', 1251);
    // Each Cyrillic letter becomes one byte, D0 BF turning into EF. The leading EF EE E5 are thus
    // three letters and not a byte-order mark.
    EXPECT_EQ(Read_Bytes(csv), "\xEF\xEE\xE5\xE7\xE4\xEA\xE0.osc\r\nA\r\n");

    const std::string xlsx = folder / "map.xlsx";
    Write_Lines(xlsx, Table_Type::Xlsx, {name}, Some_Lines, ';', 1252);
    EXPECT_EQ(Workbook_Fault(xlsx), "");
}

}  // namespace
}  // namespace converter
