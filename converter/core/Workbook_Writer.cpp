#include "converter/core/Workbook_Writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>

#include "platform/File_Error.h"
#include "platform/Files.h"

namespace converter {
namespace {

constexpr double Max_Column_Width = 255.0;  // characters, the most a spreadsheet takes

}  // namespace

bool Workbook_Supported() {
    return true;
}

struct Workbook_Writer::Book {
    Book(std::string path, std::int64_t sheet_rows)
        : File(std::move(path)), Sheet_Rows(sheet_rows) {}
    ~Book() {
        if (Workbook != nullptr) {
            lxw_workbook_free(Workbook);  // frees without writing
        }
    }

    void Check(lxw_error error) const {
        if (error != LXW_NO_ERROR) {
            throw platform::File_Error(File.Path(), lxw_strerror(error));
        }
    }

    lxw_format* Number_Format(int decimals) {
        auto found = Formats.find(decimals);
        if (found == Formats.end()) {
            std::string code = "0";
            if (decimals > 0) {
                code += '.';
                code.append(static_cast<std::size_t>(decimals), '0');
            }
            lxw_format* format = workbook_add_format(Workbook);
            if (format == nullptr) {
                Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
            }
            format_set_num_format(format, code.c_str());
            found = Formats.emplace(decimals, format).first;
        }
        return found->second;
    }

    void Text_Cell(lxw_col_t column, const std::string& text) {
        if (!text.empty()) {
            Check(worksheet_write_string(Sheet, Row, column, text.c_str(), nullptr));
        }
    }

    // A new sheet heads with the title rows; the first one also with the header rows.
    void Add_Sheet() {
        errno = 0;
        Sheet = workbook_add_worksheet(Workbook, nullptr);
        if (Sheet == nullptr) {
            const int error = errno;
            std::string reason = "cannot start sheet " + std::to_string(Sheet_Count + 1) + ": " +
                                 (error != 0 ? platform::System_Reason(error) : "out of memory");
            if (error == EMFILE || error == ENFILE) {
                // Each sheet keeps a temporary file open until the workbook is closed.
                reason += " (every sheet holds an open file until the workbook is complete)";
            }
            throw platform::File_Error(File.Path(), reason);
        }
        ++Sheet_Count;
        Row = 0;
    }

    void Write_Titles() {
        for (std::size_t i = 0; i < Columns.size(); ++i) {
            const auto column = static_cast<lxw_col_t>(i);
            // Only the number cells carry a format: the title cells above them stay plain.
            Check(worksheet_set_column(Sheet, column, column,
                                       std::min(Columns[i].Width, Max_Column_Width), nullptr));
        }
        for (const auto& row : Titles) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                Text_Cell(static_cast<lxw_col_t>(i), row[i]);
            }
            ++Row;
        }
        worksheet_freeze_panes(Sheet, Row, 0);
    }

    platform::Replacement_File File;
    std::int64_t Sheet_Rows;
    lxw_workbook* Workbook = nullptr;
    lxw_worksheet* Sheet = nullptr;
    lxw_row_t Row = 0;  // the next row of the sheet; the current data row is the one before
    int Sheet_Count = 0;
    std::vector<Workbook_Column> Columns;
    std::vector<lxw_format*> Formats_Of;  // by column
    std::vector<std::vector<std::string>> Titles;
    std::map<int, lxw_format*> Formats;  // by decimals
    std::string Temporary_Folder;
};

Workbook_Writer::Workbook_Writer(std::string path, std::int64_t sheet_rows, bool large)
    : Path_(path),
      Book_(std::make_unique<Book>(std::move(path),
                                   std::clamp<std::int64_t>(sheet_rows, 1, Max_Sheet_Rows))) {
    const std::string& temporary = Book_->File.Hand_Over_Temporary();
    // The library's own temporary files go beside the workbook too: the disk that takes the
    // workbook takes them, whatever room the system's temporary folder has.
    const auto slash = temporary.rfind(platform::Path_Separator);
    Book_->Temporary_Folder = slash == std::string::npos ? "." : temporary.substr(0, slash + 1);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = Book_->Temporary_Folder.data();
    options.use_zip64 = large ? LXW_TRUE : LXW_FALSE;
    Book_->Workbook = workbook_new_opt(temporary.c_str(), &options);
    if (Book_->Workbook == nullptr) {
        Book_->Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    Book_->Add_Sheet();
}

Workbook_Writer::~Workbook_Writer() = default;

void Workbook_Writer::Header_Row(const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Book_->Text_Cell(static_cast<lxw_col_t>(i), cells[i]);
    }
    ++Book_->Row;
}

void Workbook_Writer::Start_Table(std::vector<Workbook_Column> columns,
                                  std::vector<std::vector<std::string>> titles) {
    Book& book = *Book_;
    book.Columns = std::move(columns);
    book.Titles = std::move(titles);
    for (const auto& column : book.Columns) {
        book.Formats_Of.push_back(book.Number_Format(column.Decimals));
    }
    // Every sheet holds at least one data row under its titles.
    book.Sheet_Rows = std::max<std::int64_t>(
        book.Sheet_Rows, static_cast<std::int64_t>(book.Row + book.Titles.size()) + 1);
    book.Write_Titles();
}

void Workbook_Writer::Next_Row() {
    Book& book = *Book_;
    if (static_cast<std::int64_t>(book.Row) >= book.Sheet_Rows) {
        book.Add_Sheet();
        book.Write_Titles();
    }
    ++book.Row;
}

void Workbook_Writer::Number(std::size_t column, double value) {
    Book& book = *Book_;
    book.Check(worksheet_write_number(book.Sheet, book.Row - 1, static_cast<lxw_col_t>(column),
                                      value, book.Formats_Of[column]));
}

void Workbook_Writer::Text(std::size_t column, const std::string& text) {
    Book& book = *Book_;
    if (!text.empty()) {
        book.Check(worksheet_write_string(book.Sheet, book.Row - 1, static_cast<lxw_col_t>(column),
                                          text.c_str(), nullptr));
    }
}

void Workbook_Writer::Close() {
    Book& book = *Book_;
    lxw_workbook* workbook = book.Workbook;
    book.Workbook = nullptr;  // workbook_close frees it, also when it fails
    book.Check(workbook_close(workbook));
    book.File.Commit();
}

}  // namespace converter
