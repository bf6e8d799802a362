// Workbooks read back from their XML parts, each checked by a strict XML reader first.
#include <gtest/gtest.h>
#include <zlib.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/table/Fixed_Point.h"
#include "converter/core/workbook/Number_Texts.h"
#include "converter/core/workbook/Workbook_Writer.h"
#include "platform/Files.h"
#include "tests/converter/core/Converter_Fixture.h"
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

struct Cell {
    bool Is_Text = false;
    std::string Value;   // the text, or the number as the XML holds it
    std::string Format;  // the number format's code
};

// The parts of a workbook that a spreadsheet reads for its cells.
class Workbook {
  public:
    explicit Workbook(const std::string& path) {
        if (const std::string fault = Workbook_Fault(path); !fault.empty()) {
            throw std::runtime_error("damaged workbook: " + fault);
        }
        Parts_ = Read_Workbook_Parts(path);
        const std::string styles = Part("xl/styles.xml");
        std::map<std::string, std::string> codes{{"0", "General"}, {"1", "0"}, {"2", "0.00"}};
        const std::regex num_fmt(R"re(<numFmt numFmtId="(\d+)" formatCode="([^"]*)")re");
        for (std::sregex_iterator i(styles.begin(), styles.end(), num_fmt), end; i != end; ++i) {
            codes[(*i)[1]] = (*i)[2];
        }
        const std::string xfs = styles.substr(styles.find("<cellXfs"));
        const std::regex xf(R"re(<xf numFmtId="(\d+)")re");
        for (std::sregex_iterator i(xfs.begin(), xfs.end(), xf), end; i != end; ++i) {
            Style_Formats_.push_back(codes.at((*i)[1]));
        }
    }

    int Sheet_Count() const {
        const std::string book = Part("xl/workbook.xml");
        const std::regex sheet("<sheet ");
        return static_cast<int>(std::distance(std::sregex_iterator(book.begin(), book.end(), sheet),
                                              std::sregex_iterator()));
    }

    struct Row {
        int Number = 0;
        std::vector<std::pair<std::size_t, Cell>> Cells;  // by column (from 0), in order
    };

    // The rows of a sheet (1, 2, ...) in the order of the XML. A cell without its reference
    // stands after the cell before it in its row, as a spreadsheet reads it.
    std::vector<Row> Rows(int sheet) const {
        const std::string xml = Sheet(sheet);
        std::vector<Row> rows;
        const std::regex cell(
            R"re(<c( r="([A-Z]+)\d+")?( s="(\d+)")?( t="(\w+)")?>(<v>([^<]*)</v>|<is><t[^>]*>([^<]*)</t></is>)</c>)re");
        for (std::size_t at = xml.find("<row r=\""); at != std::string::npos;
             at = xml.find("<row r=\"", at + 1)) {
            Row row;
            row.Number = std::stoi(xml.substr(at + 8));
            const std::size_t start = xml.find('>', at) + 1;
            const std::string cells_xml = xml.substr(start, xml.find("</row>", start) - start);
            std::size_t column = 0;
            for (std::sregex_iterator i(cells_xml.begin(), cells_xml.end(), cell), end; i != end;
                 ++i) {
                const auto& m = *i;
                if (m[2].matched) {
                    column = Column_Number(m[2]);
                }
                Cell c;
                c.Is_Text = m[6] == "inlineStr" || m[6] == "s";
                c.Value = c.Is_Text ? m[9].str() : m[8].str();
                c.Format = Style_Formats_.at(m[4].matched ? std::stoul(m[4]) : 0);
                row.Cells.emplace_back(column++, c);
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // The cells of a sheet by reference ("A1").
    std::map<std::string, Cell> Cells(int sheet) const {
        std::map<std::string, Cell> cells;
        for (const Row& row : Rows(sheet)) {
            for (const auto& [column, cell] : row.Cells) {
                cells[Column_Letters(column) + std::to_string(row.Number)] = cell;
            }
        }
        return cells;
    }

    static std::size_t Column_Number(const std::string& letters) {
        std::size_t number = 0;
        for (const char letter : letters) {
            number = number * 26 + static_cast<std::size_t>(letter - 'A' + 1);
        }
        return number - 1;
    }

    static std::string Column_Letters(std::size_t column) {
        std::string letters;
        for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
            letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
        }
        return letters;
    }

    // The first row under the frozen panes ("A8"), or empty.
    std::string Frozen_At(int sheet) const {
        const std::string xml = Sheet(sheet);
        std::smatch m;
        const std::regex pane(
            R"re(<pane ySplit="\d+" topLeftCell="([A-Z]+\d+)"[^>]*state="frozen")re");
        return std::regex_search(xml, m, pane) ? m[1].str() : std::string();
    }

    std::string Sheet(int sheet) const {
        return Part("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    }

  private:
    std::string Part(const std::string& name) const {
        const auto found = Parts_.find(name);
        if (found == Parts_.end()) {
            throw std::runtime_error("no part " + name);
        }
        return found->second;
    }

    std::map<std::string, std::string> Parts_;
    std::vector<std::string> Style_Formats_;
};

// Frequency, file date and time, ECU name, date and version, padded to the first sample.
std::string Header_Area() {
    std::string area = "  514.12.202609:41  KV-ECU 4 cyl  01.03.20251.05\r\n";
    area.resize(96, '\0');
    return area;
}

class Workbook_Conversion : public ::testing::Test {
  protected:
    void SetUp() override {
        State.Settings.Launch_Excel = false;
        State.Settings.File_OSC_Name = "trip.osc";
        State.Settings.Table_Format = Table_Type::Xlsx;
    }

    void Configure(const std::string& contents) {
        Folder.Write("KV_ECU.cfg", contents);
        Load_CFG(State);
    }

    Convert_Result Convert(const std::string& recording_bytes) {
        Folder.Write(State.Settings.File_OSC_Name, recording_bytes);
        return Convert_Recording(State, Outlets.Outlets());
    }

    Temp_Folder Folder;
    Converter_State State = Make_State(Folder);
    Recording_Outlets Outlets;
};

TEST_F(Workbook_Conversion, HoldsTheTablesContentAsTextsAndNumbers) {
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    State.Settings.Line_Number = true;
    State.Settings.Launch_Excel = true;
    const auto result = Convert(Samples({850, 235, 870, -5}, Header_Area()));
    ASSERT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, State);
    EXPECT_EQ(result.Table_Path, Folder / "trip.xlsx");
    EXPECT_EQ(Outlets.Opened, std::vector<std::string>{Folder / "trip.xlsx"});
    EXPECT_FALSE(platform::File_Exists(Folder / "trip.csv"));

    const Workbook book(result.Table_Path);
    EXPECT_EQ(book.Sheet_Count(), 1);
    EXPECT_EQ(book.Frozen_At(1), "A8");  // header block (3 rows) and titles (4 rows)
    const auto cells = book.Cells(1);
    const std::map<std::string, std::string> texts{
        {"A1", "File data"},
        {"B1", "Frequency =   5,sec"},
        {"D1", "Date: 14.12.2026"},
        {"F1", "Time: 09:41"},
        {"A2", "ECU data"},
        {"B2", "Name: KV-ECU 4 cyl"},
        {"D2", "Date: 01.03.2025"},
        {"F2", "Version: 1.05"},
        {"B4", "R.P.M.,r"},
        {"C4", "Vaporize"},
        {"B5", "pm"},
        {"C5", "r temper"},
        {"C6", "ature,\u00B0C"},
    };
    // Row number, value, number format: the digits the table would show.
    const std::map<std::string, std::pair<std::string, std::string>> numbers{
        {"A8", {"1", "0"}}, {"B8", {"850", "0"}}, {"C8", {"23.5", "0.0"}},
        {"A9", {"2", "0"}}, {"B9", {"870", "0"}}, {"C9", {"-0.5", "0.0"}},
    };
    EXPECT_EQ(cells.size(), texts.size() + numbers.size());  // no cell for the empty ones
    for (const auto& [reference, text] : texts) {
        ASSERT_TRUE(cells.count(reference)) << reference;
        EXPECT_TRUE(cells.at(reference).Is_Text) << reference;
        EXPECT_EQ(cells.at(reference).Value, text) << reference;
    }
    for (const auto& [reference, number] : numbers) {
        ASSERT_TRUE(cells.count(reference)) << reference;
        EXPECT_FALSE(cells.at(reference).Is_Text) << reference;
        EXPECT_EQ(cells.at(reference).Value, number.first) << reference;
        EXPECT_EQ(cells.at(reference).Format, number.second) << reference;
    }
    EXPECT_NE(book.Sheet(1).find("<cols>"), std::string::npos);  // widths are set
}

// The time column: numbers of seconds with the step's decimals, after the row numbers.
TEST_F(Workbook_Conversion, TimeColumnHoldsSecondsAsNumbers) {
    Configure(Two_Channels + "[CAP]\r\nLength=48\r\n");
    State.Settings.Line_Number = true;
    State.Settings.Time_Column = true;
    const auto result = Convert(Samples({850, 235, 870, -5, 880, 7}, Header_Area()));
    ASSERT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, State);
    const auto cells = Workbook(result.Table_Path).Cells(1);
    ASSERT_TRUE(cells.count("B4"));
    EXPECT_EQ(cells.at("B4").Value, "Time, s");
    EXPECT_EQ(cells.at("C4").Value, "R.P.M.,r");
    for (const auto& [reference, seconds] :
         std::map<std::string, std::string>{{"B8", "0"}, {"B9", "0.2"}, {"B10", "0.4"}}) {
        ASSERT_TRUE(cells.count(reference)) << reference;
        EXPECT_FALSE(cells.at(reference).Is_Text) << reference;
        EXPECT_EQ(cells.at(reference).Value, seconds) << reference;
        EXPECT_EQ(cells.at(reference).Format, "0.0") << reference;
    }
    EXPECT_EQ(cells.at("D10").Value, "0.7");
}

// Markup characters in the header and the captions are escaped: a strict reader takes the
// workbook, and the cells show them as they are.
TEST_F(Workbook_Conversion, MarkupCharactersAreEscaped) {
    Configure(
        "[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=A&B<\"x\">\r\n1_Active=1\r\n"
        "[CAP]\r\nLength=48\r\n");
    std::string header = Header_Area();
    header.replace(header.find("  KV-ECU 4 cyl  "), 16, "A&B <ECU> \"12\" &");
    const auto result = Convert(Samples({850, 870}, header));
    ASSERT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, State);
    ASSERT_EQ(Workbook_Fault(result.Table_Path), "");
    const std::string sheet = Workbook(result.Table_Path).Sheet(1);
    EXPECT_NE(sheet.find("Name: A&amp;B &lt;ECU&gt; &quot;12&quot; &amp;</t>"), std::string::npos)
        << sheet;
    EXPECT_NE(sheet.find("<t>A&amp;B&lt;&quot;x&quot;&gt;</t>"), std::string::npos) << sheet;
}

// Cells of many decimals are texts longer than any number cell; rows of them, with numbers
// and times, fill the row buffer many times over without passing its end (ASan watches).
TEST_F(Workbook_Conversion, LongTextCellsFitTheRowBuffer) {
    Configure(
        "[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=A\r\n1_Prec=255\r\n1_Active=1\r\n"
        "[CAP]\r\nLength=48\r\n");
    State.Settings.Line_Number = true;
    State.Settings.Time_Column = true;
    std::vector<std::int16_t> values;
    for (int i = 0; i < 4000; ++i) {
        values.push_back(static_cast<std::int16_t>(-32768 + i));
    }
    const auto result = Convert(Samples(values, Header_Area()));
    ASSERT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, State);
    EXPECT_GT(std::filesystem::file_size(result.Table_Path), 0u);
    const Workbook book(result.Table_Path);
    const auto rows = book.Rows(1);
    ASSERT_EQ(rows.size(), 3u + values.size());  // two header rows, one title row (one line)
    for (const std::size_t i : {std::size_t{0}, values.size() / 2, values.size() - 1}) {
        const auto& row = rows[3 + i];
        ASSERT_EQ(row.Cells.size(), 3u);
        EXPECT_EQ(row.Cells[2].second.Value, Fixed_Point_Text(values[i], 255, '.')) << i;
    }
}

// Captions stay in their language's letters: a Cyrillic language file (code page 1251).
TEST_F(Workbook_Conversion, RussianCaptionsStayCyrillic) {
    Folder.Write("Russian.lng",
                 "Single_Byte_Character 204\r\n"
                 "RPM \xCE\xE1\xEE\xF0\xEE\xF2\xFB\r\n"  // Обороты
                 "Dim_RPM \xEE\xE1/\xEC\xE8\xED\r\n");   // об/мин
    State.Settings.Language = "Russian";
    Configure("[LOG]\r\nQuantity_GEN=1\r\n[GEN]\r\n1_Name=RPM\r\n1_Dim=Dim_RPM\r\n1_Active=1\r\n");
    ASSERT_EQ(Convert(Samples({850})).Status, Convert_Status::Converted);
    const auto cells = Workbook(Folder / "trip.xlsx").Cells(1);
    EXPECT_EQ(cells.at("A1").Value, "\u041E\u0431\u043E\u0440\u043E\u0442\u044B,");
    EXPECT_EQ(cells.at("A2").Value, "\u043E\u0431/\u043C\u0438\u043D");
    EXPECT_EQ(cells.at("A5").Value, "850");
}

// A recording longer than a sheet goes on to further sheets, each headed by the title rows;
// no row is lost or repeated.
TEST_F(Workbook_Conversion, LongRecordingsContinueOnFurtherSheets) {
    struct Case {
        bool Header;
        std::int64_t Sheet_Rows;
        int Frames;
        std::vector<int> Rows_Per_Sheet;
    };
    const Case cases[] = {
        {false, 10, 12, {6, 6}},  // exactly full sheets
        {false, 10, 13, {6, 6, 1}},
        {true, 10, 5, {3, 2}},     // the header block takes room on the first sheet only
        {false, 1, 3, {1, 1, 1}},  // too small a sheet still takes a row under its titles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("sheet rows " + std::to_string(c.Sheet_Rows) + ", frames " +
                     std::to_string(c.Frames));
        Configure(Two_Channels + (c.Header ? "[CAP]\r\nLength=48\r\n" : ""));
        State.Settings.Line_Number = true;
        State.Workbook_Sheet_Rows = c.Sheet_Rows;
        std::string recording = c.Header ? Header_Area() : std::string();
        for (int frame = 1; frame <= c.Frames; ++frame) {
            recording += Samples({static_cast<std::int16_t>(frame), 0});
        }
        ASSERT_EQ(Convert(recording).Status, Convert_Status::Converted);

        const Workbook book(Folder / "trip.xlsx");
        ASSERT_EQ(book.Sheet_Count(), static_cast<int>(c.Rows_Per_Sheet.size()));
        int next = 1;
        for (int sheet = 1; sheet <= book.Sheet_Count(); ++sheet) {
            const int first = (sheet == 1 && c.Header ? 3 : 0) + 5;
            const auto cells = book.Cells(sheet);
            EXPECT_EQ(book.Frozen_At(sheet), "A" + std::to_string(first));
            EXPECT_EQ(cells.at("B" + std::to_string(first - 4)).Value, "R.P.M.,r");
            for (int k = 0; k < c.Rows_Per_Sheet[static_cast<std::size_t>(sheet - 1)]; ++k) {
                const std::string row = std::to_string(first + k);
                EXPECT_EQ(cells.at("A" + row).Value, std::to_string(next)) << row;
                EXPECT_EQ(cells.at("B" + row).Value, std::to_string(next)) << row;
                ++next;
            }
            EXPECT_FALSE(cells.count(
                "A" +
                std::to_string(first + c.Rows_Per_Sheet[static_cast<std::size_t>(sheet - 1)])));
        }
        EXPECT_EQ(next, c.Frames + 1);
    }
}

// A value in the workbook is the double nearest to the table's digits at every count of
// decimals; past what a number format shows, the digits as text.
TEST_F(Workbook_Conversion, ValuesShowTheTablesDigitsAtEveryDecimalCount) {
    // Every count a cell table is made for (one style each, so the later ones' cells are long),
    // and those past it.
    std::vector<int> decimals;
    for (int d = 0; d <= Number_Cells::Max_Decimals; ++d) {
        decimals.push_back(d);
    }
    // Past 22, 10^d is no double: 146 at 28 decimals must still be the double of 1.46e-26.
    decimals.insert(decimals.end(), {23, 26, 28, Workbook_Writer::Max_Number_Decimals,
                                     Workbook_Writer::Max_Number_Decimals + 1, 255});
    const std::int16_t samples[] = {-32768, 32767, -5, 1, 0, -1234, 146};
    const std::size_t n = decimals.size();
    std::string cfg = "[LOG]\r\nQuantity_GEN=" + std::to_string(n) + "\r\n[GEN]\r\n";
    for (std::size_t i = 0; i < n; ++i) {
        const std::string key = std::to_string(i + 1);
        cfg += key + "_Name=C" + key + "\r\n" + key + "_Prec=" + std::to_string(decimals[i]) +
               "\r\n" + key + "_Active=1\r\n";
    }
    Configure(cfg);
    // A short recording's cells are written one by one, a long one's from tables.
    for (const std::size_t frames : {std::size(samples), std::size_t{70000} / n}) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        std::string recording;
        for (std::size_t f = 0; f < frames; ++f) {
            for (std::size_t i = 0; i < n; ++i) {
                recording += Samples({samples[f % std::size(samples)]});
            }
        }
        ASSERT_EQ(Convert(recording).Status, Convert_Status::Converted);

        const auto cells = Workbook(Folder / "trip.xlsx").Cells(1);
        for (std::size_t s = 0; s < std::size(samples); ++s) {
            for (std::size_t i = 0; i < n; ++i) {
                const int d = decimals[i];
                const std::string reference = Workbook::Column_Letters(i) + std::to_string(s + 5);
                SCOPED_TRACE(reference + ": " + std::to_string(samples[s]) + " with " +
                             std::to_string(d) + " decimals");
                const std::string expected = Fixed_Point_Text(samples[s], d, '.');
                ASSERT_TRUE(cells.count(reference));
                const Cell& cell = cells.at(reference);
                if (d > Workbook_Writer::Max_Number_Decimals) {
                    EXPECT_TRUE(cell.Is_Text);
                    EXPECT_EQ(cell.Value, expected);
                    continue;
                }
                EXPECT_FALSE(cell.Is_Text);
                EXPECT_EQ(cell.Format,
                          d == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(d), '0'));
                // The stored number is the double nearest to the cell's decimal value, to the
                // bit (printed with d decimals, a neighbour would look the same).
                EXPECT_EQ(std::strtod(cell.Value.c_str(), nullptr),
                          std::strtod(expected.c_str(), nullptr))
                    << cell.Value;
            }
        }
    }
}

// However many decimals a channel has, its column asks for no more than a spreadsheet's widest
// (255 characters; a wider one makes the workbook unreadable to some).
TEST_F(Workbook_Conversion, ColumnsStayWithinTheWidestASpreadsheetTakes) {
    Configure(
        "[LOG]\r\nQuantity_GEN=2\r\n[GEN]\r\n1_Name=RPM\r\n1_Prec=255\r\n"
        "2_Name=Gas\r\n2_Prec=2\r\n");
    ASSERT_EQ(Convert(Samples({1, 2})).Status, Convert_Status::Converted);
    const std::string xml = Workbook(Folder / "trip.xlsx").Sheet(1);
    const std::regex col(R"re(<col [^>]*width="([0-9.]+)")re");
    std::vector<double> widths;
    for (std::sregex_iterator i(xml.begin(), xml.end(), col), end; i != end; ++i) {
        widths.push_back(std::stod((*i)[1]));
    }
    ASSERT_EQ(widths.size(), 2u) << xml.substr(0, 600);
    EXPECT_GE(widths[0], 250.0);  // as wide as it may be
    EXPECT_LE(widths[0], 256.0);
    EXPECT_LT(widths[1], 20.0);
}

#ifndef _WIN32
// The sheets are written one after another into the workbook's own file: a workbook of many
// sheets needs no more open files than one of a single sheet, and leaves none open.
TEST_F(Workbook_Conversion, ManySheetsNeedNoOpenFileEach) {
    Configure(Two_Channels);
    State.Workbook_Sheet_Rows = 5;  // four title rows and one data row a sheet
    std::string recording;
    for (int frame = 0; frame < 200; ++frame) {
        recording += Samples({static_cast<std::int16_t>(frame), 1});
    }
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const auto open_now =
        static_cast<rlim_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
    rlimit low = before;
    low.rlim_cur = open_now + 8;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const Convert_Result result = Convert(recording);
    ::setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(
        static_cast<rlim_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator())),
        open_now);
    ASSERT_EQ(result.Status, Convert_Status::Converted) << Message_Of(result, State);
    const Workbook book(Folder / "trip.xlsx");
    ASSERT_EQ(book.Sheet_Count(), 200);
    EXPECT_EQ(book.Cells(200).at("A5").Value, "199");
}
#endif

// A recording past one sheet, large enough for the cell tables: every value of every sheet, read
// back part by part, shows the digits of the table made from the same recording, row by row,
// and the row numbers run on from sheet to sheet.
TEST_F(Workbook_Conversion, EveryValueOfEverySheetMatchesTheTable) {
    const int decimals[] = {0, 1, 2, 3, 5};
    std::string cfg = "[LOG]\r\nQuantity_GEN=6\r\n[GEN]\r\n";
    for (int i = 0; i < 6; ++i) {
        const std::string key = std::to_string(i + 1);
        // The fourth channel is left out of both.
        cfg += key + "_Name=C" + key + "\r\n" + key +
               "_Prec=" + std::to_string(decimals[std::min(i, 4)]) + "\r\n" + key +
               "_Active=" + (i == 3 ? "0" : "1") + "\r\n";
    }
    Configure(cfg);
    State.Settings.Line_Number = true;
    State.Workbook_Sheet_Rows = 5000;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<std::int16_t> samples(6 * 12001 + 2);  // a last frame cut short
    for (auto& value : samples) {
        value = static_cast<std::int16_t>(sample(random));
    }
    samples[0] = -32768;
    samples[1] = 32767;
    ASSERT_EQ(Convert(Samples(samples)).Status, Convert_Status::Converted);

    State.Settings.Table_Format = Table_Type::Csv;
    State.Field_Separator = ';';
    State.Decimal_Separator = '.';
    ASSERT_EQ(Convert_Recording(State, Outlets.Outlets()).Status, Convert_Status::Converted);
    const std::string table = Read_Bytes(Folder / "trip.csv");
    std::vector<std::vector<std::string>> table_rows;
    std::size_t line_start = 0;
    for (int line = 0; line_start < table.size(); ++line) {
        const std::size_t line_end = std::min(table.find("\r\n", line_start), table.size());
        const std::string text = table.substr(line_start, line_end - line_start);
        line_start = line_end + 2;
        if (line < 4) {
            continue;  // the title rows
        }
        std::vector<std::string> cells;
        std::size_t at = 0;
        for (std::size_t end = text.find(';'); end != std::string::npos;
             at = end + 1, end = text.find(';', at)) {
            std::string cell = text.substr(at, end - at);
            cell.erase(cell.find_last_not_of(' ') + 1);  // the row number's padding
            cells.push_back(cell);
        }
        table_rows.push_back(cells);
    }
    ASSERT_EQ(table_rows.size(), 12002u);

    const Workbook book(Folder / "trip.xlsx");
    ASSERT_EQ(book.Sheet_Count(), 3);
    std::size_t next = 0;
    for (int sheet = 1; sheet <= 3; ++sheet) {
        for (const auto& row : book.Rows(sheet)) {
            if (row.Number <= 4) {
                continue;
            }
            ASSERT_LT(next, table_rows.size());
            const auto& expected = table_rows[next++];
            ASSERT_EQ(row.Cells.size(), expected.size()) << "row " << next;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const auto& [column, cell] = row.Cells[i];
                EXPECT_EQ(column, i);
                EXPECT_FALSE(cell.Is_Text);
                const int d = i == 0 ? 0 : decimals[std::min<std::size_t>(i - 1 + (i > 3), 4)];
                ASSERT_EQ(std::strtod(cell.Value.c_str(), nullptr),
                          std::strtod(expected[i].c_str(), nullptr))
                    << "sheet " << sheet << " row " << row.Number << ": " << cell.Value;
                EXPECT_EQ(cell.Format,
                          d == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(d), '0'));
            }
        }
    }
    EXPECT_EQ(next, table_rows.size());
}

// A workbook made for sheets past 4 GB carries ZIP64 sizes and offsets; readers take it as any
// other. (Writing 4 GB is left to the benchmark's larger runs.)
TEST_F(Workbook_Conversion, LargeWorkbooksAreReadableZip64) {
    const std::string path = Folder / "large.xlsx";
    {
        Workbook_Writer book(path, 6, true);
        book.Header_Row({"File data", "", "Frequency"});
        book.Start_Table({{0, 6.0}, {2, 8.0}}, {{"Row", "Value"}, {}, {}, {}});
        auto cursor = book.Begin();
        for (int row = 1; row <= 3; ++row) {
            cursor = book.Room(cursor);
            cursor = book.Start_Row(cursor);
            cursor = book.Number(cursor, 0, row);
            cursor = book.Number(cursor, 1, row / 4.0);
            cursor = Workbook_Writer::End_Row(cursor);
        }
        book.End(cursor);
        book.Close();
    }
    EXPECT_EQ(Read_Bytes(path).substr(4, 2), std::string("\x2D\x00", 2));  // version 4.5
    const Workbook book(path);
    ASSERT_EQ(book.Sheet_Count(), 2);  // six rows a sheet: one data row, then two
    const auto first = book.Cells(1);
    EXPECT_EQ(first.at("C1").Value, "Frequency");
    EXPECT_EQ(first.at("B6").Value, "0.25");
    EXPECT_EQ(first.at("B6").Format, "0.00");
    EXPECT_EQ(book.Cells(2).at("A6").Value, "3");
    EXPECT_EQ(Workbook_Fault(path), "");
}

// A zip of stored (uncompressed) entries, as a workbook holds its parts.
std::string Stored_Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    const auto number = [](std::uint64_t value, int size) {
        std::string bytes;
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
        return bytes;
    };
    std::string zip;
    std::string directory;
    for (const auto& [name, data] : entries) {
        const auto crc =
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
        const std::string sizes = number(crc, 4) + number(data.size(), 4) + number(data.size(), 4);
        directory += number(0x02014b50, 4) + number(20, 2) + number(20, 2) + number(0, 2) +
                     number(0, 2) + number(0, 4) + sizes + number(name.size(), 2) + number(0, 2) +
                     number(0, 2) + number(0, 2) + number(0, 2) + number(0, 4) +
                     number(zip.size(), 4) + name;
        zip += number(0x04034b50, 4) + number(20, 2) + number(0, 2) + number(0, 2) + number(0, 4) +
               sizes + number(name.size(), 2) + number(0, 2) + name + data;
    }
    return zip + directory + number(0x06054b50, 4) + number(0, 4) + number(entries.size(), 2) +
           number(entries.size(), 2) + number(directory.size(), 4) + number(zip.size(), 4) +
           number(0, 2);
}

// The strict reader the tests trust refuses what a spreadsheet that checks would call damaged.
TEST_F(Workbook_Conversion, StrictReaderFindsDamagedWorkbooks) {
    Configure(Two_Channels);
    ASSERT_EQ(Convert(Samples({1, 2, 3, 4})).Status, Convert_Status::Converted);
    EXPECT_EQ(Workbook_Fault(Folder / "trip.xlsx"), "");  // deflated, whole

    const auto workbook = [](const std::string& sheet) {
        return std::vector<std::pair<std::string, std::string>>{
            {"[Content_Types].xml", "<Types/>"},
            {"_rels/.rels", "<Relationships/>"},
            {"xl/workbook.xml", "<workbook/>"},
            {"xl/_rels/workbook.xml.rels", "<Relationships/>"},
            {"xl/worksheets/sheet1.xml", sheet}};
    };
    struct Case {
        const char* What;
        std::string Sheet;
        const char* Fault;  // a part of the fault's text; empty: sound
    };
    const Case cases[] = {
        {"whole", "<worksheet><sheetData><row r=\"1\"/><row r=\"3\"/></sheetData></worksheet>", ""},
        {"cut", "<worksheet><sheetData><row r=\"1\"><c", "sheet1.xml: line 1"},
        {"row left open",
         "<worksheet><sheetData><row r=\"1\"><c><v>1</v></c></sheetData></worksheet>",
         "sheet1.xml"},
        {"bare ampersand",
         "<worksheet><sheetData><row r=\"1\"><c><is><t>A&B</t></is></c></row>"
         "</sheetData></worksheet>",
         "sheet1.xml"},
        {"rows out of order",
         "<worksheet><sheetData><row r=\"2\"/><row r=\"2\"/></sheetData></worksheet>",
         "row 2 after row 2"},
    };
    for (const auto& c : cases) {
        Folder.Write("made.xlsx", Stored_Zip(workbook(c.Sheet)));
        const std::string fault = Workbook_Fault(Folder / "made.xlsx");
        if (std::string(c.Fault).empty()) {
            EXPECT_EQ(fault, "") << c.What;
        } else {
            EXPECT_NE(fault.find(c.Fault), std::string::npos) << c.What << ": " << fault;
        }
    }
    auto parts = workbook("<worksheet/>");
    parts.pop_back();
    Folder.Write("made.xlsx", Stored_Zip(parts));
    EXPECT_EQ(Workbook_Fault(Folder / "made.xlsx"), "xl/worksheets/sheet1.xml: missing");
    Folder.Write("none.xlsx", "no zip at all");
    EXPECT_NE(Workbook_Fault(Folder / "none.xlsx").find("no zip"), std::string::npos);
    std::string damaged = Read_Bytes(Folder / "trip.xlsx");
    damaged[damaged.size() / 3] = static_cast<char>(~damaged[damaged.size() / 3]);
    Folder.Write("damaged.xlsx", damaged);
    EXPECT_NE(Workbook_Fault(Folder / "damaged.xlsx"), "");
}

}  // namespace
}  // namespace converter
