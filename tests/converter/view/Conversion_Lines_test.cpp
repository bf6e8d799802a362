/*
 * Checks the sentences that tell a user how a conversion or a batch went. English() turns the
 * built-in language texts into Conversion_Words, and Written() builds the result of a finished
 * table. The tests pass both to the text functions and compare whole strings, from the status and
 * the gauge to the batch lines. The last test feeds single-byte text in and expects UTF-8 out.
 */
#include "converter/view/Conversion_Lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/converter/core/Converter_Fixture.h"

namespace {

using namespace converter;

// Paths are built with the platform's own separator, so that cutting a path down to its file name
// works wherever the test runs.
const std::string Sep(1, platform::Path_Separator);

// The built-in English texts, as the window takes them from its language.
Conversion_Words English() {
    const test_support::Temp_Folder folder;
    Converter_State state = test_support::Make_State(folder);
    return Conversion_Words_Of(Apply_Language(state));
}

// Status keeps its default, which the text functions take as a written table. Two columns are what
// the status line reports as "2 channels".
Convert_Result Written(const std::string& table, std::int64_t rows, std::int64_t cut = 0) {
    Convert_Result result;
    result.Table_Path = table;
    result.Rows = rows;
    result.Columns = 2;
    result.Cut_Frame_Samples = cut;
    result.Frame_Entries = 2;
    return result;
}

TEST(Conversion_Lines, StatusSaysWhatBecameOfTheTable) {
    const Conversion_Words words = English();
    Convert_Result refused;
    refused.Status = Convert_Status::Refused;
    Convert_Result cancelled;
    cancelled.Status = Convert_Status::Cancelled;
    struct Case {
        const char* What;
        Convert_Result Result;
        std::string Expected;
    };
    // The seconds arrive as ready text, so "1.5" is put in unchanged. A cut frame adds a second
    // line, while a refused result gives an empty text.
    const Case cases[] = {
        {"written", Written("/t/trip.csv", 3), "Written /t/trip.csv: 3 rows, 2 channels, 1.5 s"},
        // One pass: the table's own "%2" stays.
        {"a place in the name", Written("/t/%2.csv", 3),
         "Written /t/%2.csv: 3 rows, 2 channels, 1.5 s"},
        {"cut frame", Written("/t/trip.csv", 3, 1),
         "Written /t/trip.csv: 3 rows, 2 channels, 1.5 s\n" +
             Cut_Frame_Line(words, Written("", 0, 1))},
        {"cancelled", cancelled, "Cancelled; the previous table is kept"},
        {"refused: a message tells", refused, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Status_Text(words, c.Result, "1.5"), c.Expected) << c.What;
    }
    // The line names the number of cut samples, and with none cut it is empty, so callers can join
    // it only when there is something to say.
    EXPECT_NE(Cut_Frame_Line(words, Written("", 0, 1)).find('1'), std::string::npos);
    EXPECT_EQ(Cut_Frame_Line(words, Written("", 0, 0)), "");
}

TEST(Conversion_Lines, SecondsAndTimeLeft) {
    // One decimal place with the given decimal sign. 1.25 is exact in binary, so it is a true tie,
    // and it must go up to 1,3 and not to the even 1,2.
    EXPECT_EQ(Seconds_Text(0.0, "."), "0.0");
    EXPECT_EQ(Seconds_Text(1.25, ","), "1,3");
    EXPECT_EQ(Seconds_Text(62.04, "."), "62.0");
    const Conversion_Words words = English();
    struct Case {
        std::int64_t Elapsed_Ms, Position, Maximum;
        std::string Expected;
    };
    // Time left is the elapsed time scaled by what remains. At 50 of 100 after 3000 ms that is
    // 3000 * 50 / 50 = 3 s. At 99 it is 3000 * 1 / 99, about 30 ms, rounded up to 1 s. "%p" is
    // left in place for the progress bar to fill with the percentage.
    const Case cases[] = {
        {1500, 50, 100, "%p%"},                   // too early to tell
        {3000, 0, 100, "%p%"},                    // no pace yet
        {3000, 50, 100, "%p% \u00B7 3 s left"},   // as long again
        {3000, 99, 100, "%p% \u00B7 1 s left"},   // a part of a second counts whole
        {3000, 150, 100, "%p% \u00B7 0 s left"},  // past the end: nothing left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gauge_Format(words, c.Elapsed_Ms, c.Position, c.Maximum), c.Expected)
            << c.Elapsed_Ms << " ms at " << c.Position;
    }
}

TEST(Conversion_Lines, ABatchHasALinePerRecording) {
    const Conversion_Words words = English();
    const std::string folder = Sep + "rec" + Sep;
    EXPECT_EQ(Batch_Box_Text(words, {folder + "a.osc", folder + "b.osc"}),
              "2 recordings: a.osc, b.osc");
    // The index counts from 0 and is shown from 1. This line gives the whole path, unlike the box
    // text above, which gives file names only.
    EXPECT_EQ(Batch_Item_Text(words, 0, 2, folder + "a.osc"),
              "Converting 1 of 2: " + folder + "a.osc");

    // One outcome of each kind: written, written with a cut frame, failed, configuration missing
    // and never started.
    std::vector<Batch_Outcome> outcomes(5);
    outcomes[0] = {folder + "a.osc", Written(folder + "a.csv", 10), true};
    outcomes[1] = {folder + "b.osc", Written(folder + "b.csv", 4, 1), true};
    outcomes[2].Recording = folder + "c.osc";
    outcomes[2].Result.Status = Convert_Status::Failed;
    outcomes[2].Result.Problem = text::Problem("why", {});
    outcomes[2].Result.Not_Created = true;
    outcomes[3].Recording = folder + "d.osc";
    outcomes[3].Result.Status = Convert_Status::Config_Missing;
    outcomes[3].Result.Table_Path = folder + "d.csv";
    outcomes[3].Result.Problem = text::Problem("MSG_Config_Missing", {folder + "KV_ECU.cfg"});
    outcomes[4].Recording = folder + "e.osc";
    outcomes[4].Started = false;
    const auto lines = Batch_Outcome_Lines(
        words, outcomes, [](const text::Problem& problem) { return "because " + problem.Key; });
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].Text, "a.osc: written a.csv, 10 rows");
    EXPECT_EQ(lines[0].Table, folder + "a.csv");
    EXPECT_EQ(lines[1].Text,
              "b.osc: written b.csv, 4 rows. " + Cut_Frame_Line(words, outcomes[1].Result));
    // The advice joins the reason on the one line.
    EXPECT_EQ(lines[2].Text, "c.osc: not written: because why " + words.Choose_Folder);
    EXPECT_EQ(lines[2].Table, "");
    // A missing configuration is named as missing, as everywhere.
    EXPECT_EQ(lines[3].Text, "d.osc: not written: because MSG_Config_Missing");
    // This outcome's Result has the same default status as a written one, so Started has to be
    // looked at before the status.
    EXPECT_EQ(lines[4].Text, "e.osc: not converted, the batch was stopped");
    // Only the first two outcomes count as converted. The one never started is left out despite
    // its default status.
    EXPECT_EQ(Batch_Done_Text(words, outcomes, "2.0"), "2 of 5 recordings converted, 2.0 s");
}

// The window's texts come in the language's code page and are said as UTF-8.
TEST(Conversion_Lines, WordsAreUTF8WhateverTheLanguagesCodePage) {
    Main_Window_Texts texts;
    // The charset selects the code page for the conversion. In Windows-1251 the byte CE is U+041E,
    // which UTF-8 writes as D0 9E, the first two bytes expected below.
    texts.Language_Charset = 204;  // Cyrillic: Windows-1251
    texts.Status_Cancelled = "\xCE\xF2\xEC\xE5\xED\xE5\xED\xEE";
    EXPECT_EQ(Conversion_Words_Of(texts).Cancelled,
              "\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0\xBD\xD0\xBE");  // "Отменено"
}

}  // namespace
