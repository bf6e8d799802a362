/*
 * Builds an .xlsx package: the sheets' XML goes to the zip while rows arrive, and Close adds the
 * parts that list sheets and styles, whose number is known only then. Cursor rows are written
 * straight into Buffer_, while Cell_Row and the XML around the rows are built as strings and reach
 * the zip through Put, past the buffer. The buffer must therefore be handed over before such a
 * string follows it, or the XML would be out of order. Header rows are held until the first sheet
 * begins; columns and titles are kept and repeated on every sheet.
 */
#include "converter/core/workbook/Workbook_Writer.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "converter/core/workbook/Number_Texts.h"
#include "platform/Files.h"

namespace converter {
namespace {

constexpr double Max_Column_Width = 255.0;  // characters, the most a spreadsheet takes

constexpr std::string_view Xml_Declaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view Main_Namespace =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
constexpr std::string_view Relationships_Namespace =
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
constexpr std::string_view Sheet_End =
    "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
    "header=\"0.3\" footer=\"0.3\"/></worksheet>";

// "A", "B", ... "Z", "AA", ...: the letters of a column (from 0).
std::string Column_Letters(std::size_t column) {
    std::string letters;
    // The letters have no zero, hence the n - 1 at each step: column 27 starts as n = 28, gives B
    // from 27 % 26 = 1, then n = 27 / 26 = 1 gives A, so the result is AB.
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters;
}

// Works byte by byte, which is right for UTF-8: the bytes of its longer characters never equal one
// of these four. Control bytes pass unchanged, so the caller has to deal with them.
void Append_Escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

// Blanks at either end of a text are kept only when the XML says so.
bool Needs_Preserve(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

// The text is stored inside the cell, so no shared string part is needed. An empty reference
// leaves out the r attribute, and the cell then stands right after the one before it in the row.
void Append_Text_Cell(std::string& out, std::string_view reference, std::string_view text) {
    out += "<c";
    if (!reference.empty()) {
        out += " r=\"";
        out += reference;
        out += '"';
    }
    out += Needs_Preserve(text) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                : " t=\"inlineStr\"><is><t>";
    Append_Escaped(out, text);
    out += "</t></is></c>";
}

// A row of text cells, each with its reference: the cells after a blank one stay in place.
std::string Text_Row(std::int64_t row, const std::vector<std::string>& cells) {
    std::string xml;
    const std::string number = std::to_string(row);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].empty()) {
            Append_Text_Cell(xml, Column_Letters(i) + number, cells[i]);
        }
    }
    // A row without any text gives no XML at all; the next row still stands in its place because
    // each row carries its own number.
    return xml.empty() ? xml : "<row r=\"" + number + "\">" + xml + "</row>";
}

// The width a spreadsheet stores for a column of so many characters (7-pixel digits, 5 pixels
// of padding, in 1/256 of a character).
double Stored_Width(double characters) {
    const double width = std::min(characters, Max_Column_Width);
    // The cast cuts the fraction to whole 256ths: 10 characters give 75 / 7 * 256 = 2742.86, cut
    // to 2742, which is stored as 10.7109375.
    return static_cast<double>(static_cast<long long>((width * 7.0 + 5.0) / 7.0 * 256.0)) / 256.0;
}

// Three decimals give 0.000 and none gives 0, so trailing zeros are shown although the cell's
// value is stored without them.
std::string Format_Code(int decimals) {
    std::string code = "0";
    if (decimals > 0) {
        code += '.';
        code.append(static_cast<std::size_t>(decimals), '0');
    }
    return code;
}

}  // namespace

// The package around the sheets and where the sheets stand.
struct Workbook_Writer::Package {
    Package(std::string path, bool large, std::size_t workers)
        : File(std::move(path)), Zip(File, large, workers) {}

    // Must stay declared before Zip, whose constructor is given File: members are made in the
    // order of declaration and destroyed in reverse.
    platform::Replacement_File File;
    Zip_Writer Zip;
    std::vector<Workbook_Column> Columns;
    std::vector<std::vector<std::string>> Titles;
    std::string Header_Rows;  // the first sheet's rows above the titles, until it begins
    // Counts blank header rows too, so it can exceed the number of row elements in Header_Rows.
    std::int64_t Header_Count = 0;
    // The entry at index i belongs to style i + 1; style 0 is the plain one. Entries are only
    // added, as cells already written refer to their numbers.
    std::vector<int> Style_Decimals;  // the number format of each style from 1
    int Sheets = 0;
    bool Sheet_Open = false;
};

// A sheet_rows outside 1 to Max_Sheet_Rows is brought to the nearer limit. Path_ gets a copy
// because path itself is moved on into the package.
Workbook_Writer::Workbook_Writer(std::string path, std::int64_t sheet_rows, bool large,
                                 std::size_t deflate_workers)
    : Path_(path),
      Sheet_Rows_(std::clamp<std::int64_t>(sheet_rows, 1, Max_Sheet_Rows)),
      Buffer_{std::make_unique<char[]>(Buffer_Size), 0},
      Package_(std::make_unique<Package>(std::move(path), large, deflate_workers)) {
    Package_->File.Remove_Leftovers();
}

Workbook_Writer::~Workbook_Writer() = default;

// The rows are numbered from 1 as they come. They have to be added before the first sheet begins,
// since Begin_Sheet takes Header_Rows over only then.
void Workbook_Writer::Header_Row(const std::vector<std::string>& cells) {
    Package_->Header_Rows += Text_Row(++Package_->Header_Count, cells);
}

// Fixes the styles, the buffer's margin and the rows per sheet before the first sheet opens, as
// all later rows depend on them. With 10 header rows and 4 title rows a sheet gets at least 15
// rows, even if fewer were asked for.
void Workbook_Writer::Start_Table(std::vector<Workbook_Column> columns,
                                  std::vector<std::vector<std::string>> titles) {
    Package& package = *Package_;
    package.Columns = std::move(columns);
    package.Titles = std::move(titles);
    std::size_t widest_text = 0;
    for (const auto& column : package.Columns) {
        if (column.Decimals > Max_Number_Decimals) {
            // A style is pushed for text columns too, so that Column_Styles_ keeps the same
            // indexes as the columns.
            Column_Styles_.push_back(0);  // its cells are texts
            // Such a text has a character for each decimal, so the margin has to grow with the
            // largest count.
            widest_text = std::max(widest_text, static_cast<std::size_t>(column.Decimals));
            continue;
        }
        Column_Styles_.push_back(Style_Of_Decimals(column.Decimals));
    }
    // A row's start with its number and time, and the longest cell.
    Margin_ = 256 + widest_text + 64;
    // Every sheet holds at least one data row under its titles.
    Sheet_Rows_ = std::max<std::int64_t>(
        Sheet_Rows_, package.Header_Count + static_cast<std::int64_t>(package.Titles.size()) + 1);
    Begin_Sheet();
}

// Goes past Buffer_, so the caller has to hand over what the buffer holds first.
void Workbook_Writer::Put(std::string_view text) {
    Package_->Zip.Write(text.data(), text.size());
}

// Writes everything from the XML declaration to the last title row and leaves sheetData open for
// the rows. The sheet before it must have been ended, since its entry in the zip is still open
// until then.
void Workbook_Writer::Begin_Sheet() {
    Package& package = *Package_;
    const bool first = package.Sheets == 0;
    ++package.Sheets;
    package.Zip.Begin("xl/worksheets/sheet" + std::to_string(package.Sheets) + ".xml");
    package.Sheet_Open = true;
    // The rows to freeze. With 10 header rows and 4 title rows the first sheet splits after row 14
    // and scrolls from A15; later sheets have the titles only, so they split after row 4 and
    // scroll from A5.
    const std::int64_t above =
        (first ? package.Header_Count : 0) + static_cast<std::int64_t>(package.Titles.size());
    std::string xml(Xml_Declaration);
    xml += "<worksheet ";
    xml += Main_Namespace;
    xml += ' ';
    xml += Relationships_Namespace;
    xml += "><sheetViews><sheetView ";
    xml += first ? "tabSelected=\"1\" workbookViewId=\"0\"" : "workbookViewId=\"0\"";
    // Without columns, as when Close writes the header rows alone, nothing is frozen and no widths
    // are given.
    if (!package.Columns.empty() && above > 0) {
        xml += "><pane ySplit=\"" + std::to_string(above) + "\" topLeftCell=\"A" +
               std::to_string(above + 1) +
               "\" activePane=\"bottomLeft\" state=\"frozen\"/><selection "
               "pane=\"bottomLeft\"/></sheetView>";
    } else {
        // Here the sheetView element has no content and closes itself; the other branch closes it
        // after the pane.
        xml += "/>";
    }
    xml += "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!package.Columns.empty()) {
        xml += "<cols>";
        for (std::size_t i = 0; i < package.Columns.size(); ++i) {
            char width[32];
            const auto end =
                std::to_chars(width, width + sizeof width, Stored_Width(package.Columns[i].Width));
            // Columns count from 1 in the XML; min and max are equal because each element
            // describes a single column.
            const std::string number = std::to_string(i + 1);
            xml += "<col min=\"" + number + "\" max=\"" + number + "\" width=\"" +
                   std::string(width, end.ptr) + "\" customWidth=\"1\"/>";
        }
        xml += "</cols>";
    }
    xml += "<sheetData>";
    // Row_ is the last row number used in the current sheet, so numbering starts anew with each
    // one.
    Row_ = 0;
    if (first) {
        xml += package.Header_Rows;
        package.Header_Rows.clear();
        // Taken from the count, not from the XML, so that blank header rows keep their numbers.
        Row_ = package.Header_Count;
    }
    for (const auto& titles : package.Titles) {
        // Titles are numbered on from the rows above them: after 10 header rows they take rows 11
        // to 14, and on the next sheet rows 1 to 4.
        xml += Text_Row(++Row_, titles);
    }
    Put(xml);
}

// Gives the filled buffer away to the zip and goes on with the one that comes back. That one may
// have no storage, in which case it is allocated here, so Buffer_.Data is set whenever this
// returns.
void Workbook_Writer::Hand_Over_Buffer() {
    Buffer_ = Package_->Zip.Write_Chunk(std::move(Buffer_));
    if (!Buffer_.Data) {
        Buffer_.Data = std::make_unique<char[]>(Buffer_Size);
    }
}

// The order matters: the buffered rows belong before the closing tags, and both belong to the zip
// entry that is ended after them.
void Workbook_Writer::End_Sheet() {
    Hand_Over_Buffer();
    Put(Sheet_End);
    Package_->Zip.End();
    Package_->Sheet_Open = false;
}

// The cursor points into a buffer that is about to be given away, so callers must go on with the
// returned one and drop their own.
Workbook_Writer::Cursor Workbook_Writer::Flush(Cursor cursor) {
    End(cursor);
    Hand_Over_Buffer();
    return Begin();
}

// Carries cursor rows over to a new sheet. The cursor is ended first, so that the rows written
// through it are part of the buffer End_Sheet hands over.
Workbook_Writer::Cursor Workbook_Writer::Next_Sheet(Cursor cursor) {
    End(cursor);
    End_Sheet();
    Begin_Sheet();
    return Begin();
}

// Appends at the cursor without checking for room, which the caller must have made sure of. The
// cell has no reference and takes the next place in its row; column only selects the style. Style
// 2 and the value 1.5 give <c s="2"><v>1.5</v></c>.
Workbook_Writer::Cursor Workbook_Writer::Number(Cursor cursor, std::size_t column,
                                                double value) const {
    std::memcpy(cursor.Out, "<c s=\"", 6);
    cursor.Out = std::to_chars(cursor.Out + 6, cursor.Out + 16, Column_Styles_[column]).ptr;
    std::memcpy(cursor.Out, "\"><v>", 5);
    cursor.Out = Write_Shortest(cursor.Out + 5, value);
    std::memcpy(cursor.Out, "</v></c>", 8);
    cursor.Out += 8;
    return cursor;
}

// An empty text leaves the cursor where it was. The cell is built in a string first because
// escaping can lengthen it; the room at the cursor must hold the result.
Workbook_Writer::Cursor Workbook_Writer::Text(Cursor cursor, std::string_view text) {
    if (!text.empty()) {
        std::string xml;
        Append_Text_Cell(xml, {}, text);
        std::memcpy(cursor.Out, xml.data(), xml.size());
        cursor.Out += xml.size();
    }
    return cursor;
}

// Finds the style for a count of decimals or adds one. Asked for 0, 3 and 0 decimals in turn, it
// gives 1, 2 and 1. The search is linear, as there is at most one entry per count of decimals.
int Workbook_Writer::Style_Of_Decimals(int decimals) {
    auto& styles = Package_->Style_Decimals;
    const auto found = std::find(styles.begin(), styles.end(), decimals);
    if (found != styles.end()) {
        return static_cast<int>(found - styles.begin()) + 1;
    }
    styles.push_back(decimals);
    return static_cast<int>(styles.size());
}

// The slower way for rows of mixed cells. Each cell carries its reference, so an empty one can be
// left out without moving those after it.
void Workbook_Writer::Cell_Row(const std::vector<Cell>& cells) {
    // Row_ is the last row written, so a sheet of 100 rows is left when row 101 is due, and the
    // new one opens with the titles.
    if (Row_ >= Sheet_Rows_) {
        End_Sheet();
        Begin_Sheet();
    }
    const std::string number = std::to_string(++Row_);
    std::string xml = "<row r=\"" + number + "\">";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const std::string reference = Column_Letters(i) + number;
        // A number of more decimals than a format can show is written from the cell's Text, and is
        // left out if that is empty.
        if (cell.Number && cell.Decimals <= Max_Number_Decimals) {
            char value[32];
            xml += "<c r=\"" + reference + "\" s=\"" +
                   std::to_string(Style_Of_Decimals(cell.Decimals)) + "\"><v>";
            // Write_Shortest fills value and gives its end before append reads the range between
            // them.
            xml.append(value, Write_Shortest(value, *cell.Number));
            xml += "</v></c>";
        } else if (!cell.Text.empty()) {
            Append_Text_Cell(xml, reference, cell.Text);
        }
    }
    xml += "</row>";
    if (Buffer_.Size > 0) {  // after what cursor rows left in the buffer
        Hand_Over_Buffer();
    }
    Put(xml);
}

// Ends the last sheet, writes the parts that tie the package together, finishes the zip and only
// then commits the file, so an exception on the way leaves the commit undone.
void Workbook_Writer::Close() {
    Package& package = *Package_;
    if (package.Sheets == 0) {
        Begin_Sheet();  // the header rows alone
    }
    if (package.Sheet_Open) {
        End_Sheet();
    }
    std::string sheets;
    std::string relationships;
    std::string overrides;
    for (int i = 1; i <= package.Sheets; ++i) {
        const std::string n = std::to_string(i);
        // The r:id here, the Relationship's Id and the sheet's file name all carry the same n and
        // have to agree, or the workbook would not find its sheets.
        sheets += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relationships +=
            "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet" +
            n + ".xml\"/>";
        overrides += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    // The sheets use rId1 up to their count, so the next number is free: with 3 sheets the styles
    // get rId4.
    const std::string styles_id = "rId" + std::to_string(package.Sheets + 1);
    relationships += "<Relationship Id=\"" + styles_id +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/styles\" Target=\"styles.xml\"/>";

    std::string number_formats;
    // The plain format comes first, since a cell's style number is a position in this list and 0
    // stands for no special format.
    std::string cell_formats =
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (std::size_t i = 0; i < package.Style_Decimals.size(); ++i) {
        // Format ids below 164 are reserved for built-in formats. The first entry gets 164 and is
        // style 1, the second gets 165 and is style 2.
        const std::string id = std::to_string(164 + i);
        number_formats += "<numFmt numFmtId=\"" + id + "\" formatCode=\"" +
                          Format_Code(package.Style_Decimals[i]) + "\"/>";
        cell_formats += "<xf numFmtId=\"" + id +
                        "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                        "applyNumberFormat=\"1\"/>";
    }
    std::string styles(Xml_Declaration);
    styles += "<styleSheet ";
    styles += Main_Namespace;
    styles += '>';
    // The element is left out when there are no formats, as it may not be empty.
    if (!package.Style_Decimals.empty()) {
        styles += "<numFmts count=\"" + std::to_string(package.Style_Decimals.size()) + "\">" +
                  number_formats + "</numFmts>";
    }
    // Spreadsheet programs expect the first two fills to be none and gray125. The count of cellXfs
    // is one more than the number formats because of the plain format at its head.
    styles +=
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family "
        "val=\"2\"/></font></fonts><fills count=\"2\"><fill><patternFill "
        "patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"" +
        std::to_string(package.Style_Decimals.size() + 1) + "\">" + cell_formats +
        "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
        "builtinId=\"0\"/></cellStyles></styleSheet>";

    std::string workbook(Xml_Declaration);
    workbook += "<workbook ";
    workbook += Main_Namespace;
    workbook += ' ';
    workbook += Relationships_Namespace;
    // The sheets are listed in the order they were written, which is also the order of their tabs.
    workbook += "><bookViews><workbookView/></bookViews><sheets>" + sheets + "</sheets></workbook>";

    package.Zip.Add("xl/workbook.xml", workbook);
    package.Zip.Add("xl/_rels/workbook.xml.rels",
                    std::string(Xml_Declaration) +
                        "<Relationships "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                        relationships + "</Relationships>");
    package.Zip.Add("xl/styles.xml", styles);
    package.Zip.Add(
        "_rels/.rels",
        std::string(Xml_Declaration) +
            "<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    package.Zip.Add(
        "[Content_Types].xml",
        std::string(Xml_Declaration) +
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" "
            "ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>" +
            overrides + "</Types>");
    package.Zip.Finish();
    package.File.Commit();
}

}  // namespace converter
