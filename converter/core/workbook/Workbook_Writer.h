#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/table/Row_Counter.h"
#include "converter/core/workbook/Sheet_Rows.h"
#include "converter/core/workbook/Zip_Writer.h"

namespace converter {

struct Workbook_Column {
    int Decimals = 0;    // the number format: "0", "0.0", "0.00", ...
    double Width = 8.0;  // in characters
};

// Streaming writer of a workbook (.xlsx): the sheets' XML goes straight into the deflate
// stream of its zip entry, so memory does not grow with the rows and nothing is written twice.
// The header and title rows go through Header_Row and Start_Table; the data rows are written
// through a cursor (Begin, Room before each cell, Start_Row, cells, End_Row, End), which keeps
// the writer's place in registers. The workbook is written beside its place and put there by
// Close; a writer destroyed without Close leaves the previous file whole and no temporary file
// behind. Texts are UTF-8. Throws platform::File_Error naming the file.
class Workbook_Writer {
  public:
    static constexpr std::int64_t Max_Sheet_Rows = converter::Max_Sheet_Rows;
    static constexpr std::size_t Max_Columns = 16384;
    // Spreadsheets show at most this many decimals in a number format.
    static constexpr int Max_Number_Decimals = 30;

    struct Cursor {
        char* Out;
        char* Limit;
    };

    // sheet_rows: the rows of one sheet, title rows included; large: a sheet may pass 4 GB
    // (ZIP64 then); deflate_workers: the threads that deflate the sheets (0: one per core).
    Workbook_Writer(std::string path, std::int64_t sheet_rows, bool large,
                    std::size_t deflate_workers = 0);
    Workbook_Writer(const Workbook_Writer&) = delete;
    Workbook_Writer& operator=(const Workbook_Writer&) = delete;
    ~Workbook_Writer();

    // A row of text cells at the top of the first sheet, before Start_Table; empty texts leave
    // their cells blank.
    void Header_Row(const std::vector<std::string>& cells);
    // The columns and the title rows that head every sheet; the panes are frozen under them.
    void Start_Table(std::vector<Workbook_Column> columns,
                     std::vector<std::vector<std::string>> titles);
    // The style number of a column's number format, for cells written through the cursor.
    int Style_Of(std::size_t column) const { return Column_Styles_[column]; }

    Cursor Begin() const {
        char* data = Buffer_.Data.get();
        return {data + Buffer_.Size, data + Buffer_Size - Margin_};
    }
    void End(Cursor cursor) {
        Buffer_.Size = static_cast<std::size_t>(cursor.Out - Buffer_.Data.get());
    }
    // Room for one cell and a row's end and start.
    Cursor Room(Cursor cursor) { return cursor.Out > cursor.Limit ? Flush(cursor) : cursor; }
    // Begins the next data row: on a new sheet, under its title rows, when this one is full.
    Cursor Start_Row(Cursor cursor) {
        if (Row_ >= Sheet_Rows_) {
            cursor = Next_Sheet(cursor);
        }
        ++Row_;
        std::memcpy(cursor.Out, "<row r=\"", 8);
        cursor.Out = Row_Texts_.Write(cursor.Out + 8, Row_);
        std::memcpy(cursor.Out, "\">", 2);
        cursor.Out += 2;
        return cursor;
    }
    static Cursor End_Row(Cursor cursor) {
        std::memcpy(cursor.Out, "</row>", 6);
        cursor.Out += 6;
        return cursor;
    }
    // A number cell of column with the shortest text that reads back as value.
    Cursor Number(Cursor cursor, std::size_t column, double value) const;
    // A text cell (an inline string); an empty text leaves the cell out.
    static Cursor Text(Cursor cursor, std::string_view text);

    // A cell of a small table written row by row: a number in a format of its decimals, or a
    // text (UTF-8).
    struct Cell {
        std::string Text;
        std::optional<double> Number;
        int Decimals = 0;
    };
    // A row of such cells after Start_Table (not mixed with cursor rows); blank texts leave
    // their cells blank.
    void Cell_Row(const std::vector<Cell>& cells);

    // Writes the rest of the workbook and puts it in its place.
    void Close();

    const std::string& Path() const { return Path_; }

  private:
    static constexpr std::size_t Buffer_Size = 1 << 20;

    Cursor Flush(Cursor cursor);
    Cursor Next_Sheet(Cursor cursor);
    void Begin_Sheet();
    void End_Sheet();
    // The style of a number format of so many decimals, made when first asked for.
    int Style_Of_Decimals(int decimals);
    void Put(std::string_view text);

    void Hand_Over_Buffer();

    struct Package;
    std::string Path_;
    std::int64_t Sheet_Rows_;
    std::int64_t Row_ = 0;      // of the sheet: the last row begun
    Row_Counter Row_Texts_;     // its number as the row's reference
    Zip_Writer::Chunk Buffer_;  // the rows not yet handed to the zip entry
    std::size_t Margin_ = 1024;
    std::vector<int> Column_Styles_;
    std::unique_ptr<Package> Package_;
};

}  // namespace converter
