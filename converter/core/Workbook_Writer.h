#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace converter {

// This build can write .xlsx workbooks (it was built with libxlsxwriter).
bool Workbook_Supported();

struct Workbook_Column {
    int Decimals = 0;    // the number format: "0", "0.0", "0.00", ...
    double Width = 8.0;  // in characters
};

// Streaming writer of a workbook: rows go out in order and only the current one is held, so
// memory does not grow with the rows. The workbook is written beside its place and put there
// by Close; a writer destroyed without Close leaves the previous file whole and no temporary
// file behind. Texts are UTF-8. Throws platform::File_Error naming the file.
class Workbook_Writer {
  public:
    static constexpr std::int64_t Max_Sheet_Rows = 1048576;
    static constexpr std::size_t Max_Columns = 16384;
    // Spreadsheets show at most this many decimals in a number format.
    static constexpr int Max_Number_Decimals = 30;

    // sheet_rows: the rows of one sheet, title rows included; large: the sheets may grow past
    // 4 GB (ZIP64 then).
    Workbook_Writer(std::string path, std::int64_t sheet_rows, bool large);
    Workbook_Writer(const Workbook_Writer&) = delete;
    Workbook_Writer& operator=(const Workbook_Writer&) = delete;
    ~Workbook_Writer();

    // A row of text cells at the top of the first sheet, before Start_Table; empty texts leave
    // their cells blank.
    void Header_Row(const std::vector<std::string>& cells);
    // The columns and the title rows that head every sheet; the panes are frozen under them.
    void Start_Table(std::vector<Workbook_Column> columns,
                     std::vector<std::vector<std::string>> titles);
    // Begins the next data row: on a new sheet, under its title rows, when this one is full.
    void Next_Row();
    // A cell of the current data row, in the column's number format.
    void Number(std::size_t column, double value);
    void Text(std::size_t column, const std::string& text);
    // Writes the workbook and puts it in its place.
    void Close();

    const std::string& Path() const { return Path_; }

  private:
    struct Book;
    std::string Path_;
    std::unique_ptr<Book> Book_;
};

}  // namespace converter
