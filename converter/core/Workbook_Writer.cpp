#include "converter/core/Workbook_Writer.h"

#include <xlsxwriter.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <string>

#include "converter/core/Workbook_Check.h"
#include "platform/File_Error.h"
#include "platform/Files.h"

namespace converter {
namespace {

constexpr double Max_Column_Width = 255.0;  // characters, the most a spreadsheet takes

// The errors of writing a file, which the system names better than the library does.
bool Is_Write_Error(int error) {
#ifdef EDQUOT
    if (error == EDQUOT) {
        return true;
    }
#endif
    return error == ENOSPC || error == EFBIG || error == EIO || error == EMFILE ||
           error == ENFILE || error == EACCES || error == EROFS;
}

// Why a temporary file of the library's was cut when the error itself is gone: the file size
// limit or a full disk, as far as the system tells.
std::string Likely_Write_Reason(const std::string& folder) {
#ifndef _WIN32
    rlimit size_limit{};
    if (::getrlimit(RLIMIT_FSIZE, &size_limit) == 0 && size_limit.rlim_cur != RLIM_INFINITY) {
        return platform::System_Reason(EFBIG);
    }
    struct statvfs disk {};
    constexpr unsigned long long Little_Room = 1ULL << 20;
    if (::statvfs(folder.c_str(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < Little_Room) {
        return platform::System_Reason(ENOSPC);
    }
#else
    (void)folder;
#endif
    return "a temporary file could not be written";
}

// The library writes its own "[ERROR]" lines to standard error; the caller reports each failure
// once, in its own words, so they are kept away meanwhile.
class Quiet_Standard_Error {
  public:
    Quiet_Standard_Error() {
#ifndef _WIN32
        std::fflush(stderr);
        Saved_ = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (Saved_ >= 0 && nowhere >= 0) {
            ::dup2(nowhere, STDERR_FILENO);
        }
        if (nowhere >= 0) {
            ::close(nowhere);
        }
#endif
    }
    Quiet_Standard_Error(const Quiet_Standard_Error&) = delete;
    Quiet_Standard_Error& operator=(const Quiet_Standard_Error&) = delete;
    ~Quiet_Standard_Error() {
#ifndef _WIN32
        if (Saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(Saved_, STDERR_FILENO);
            ::close(Saved_);
        }
#endif
    }

  private:
    int Saved_ = -1;
};

}  // namespace

bool Workbook_Supported() {
    return true;
}

struct Workbook_Writer::Book {
    Book(std::string path, std::int64_t sheet_rows)
        : File(std::move(path)), Sheet_Rows(sheet_rows) {}
    ~Book() { Give_Up(); }

    // Frees a workbook that will not be written. The library's free leaves the sheets' row
    // files open, so they are closed here: a window converting many times would run out.
    void Give_Up() {
        if (Workbook == nullptr) {
            return;
        }
        for (lxw_worksheet* sheet : Sheets) {
            if (sheet->optimize_tmpfile != nullptr) {
                std::fclose(sheet->optimize_tmpfile);
                if (sheet->file == sheet->optimize_tmpfile) {
                    sheet->file = nullptr;
                }
                sheet->optimize_tmpfile = nullptr;
            }
        }
        lxw_workbook_free(Workbook);
        Workbook = nullptr;
        Sheet = nullptr;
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
        if (Sheet != nullptr) {
            Check_Sheet_File(*Sheet, Sheets.size());
        }
        errno = 0;
        {
            const Quiet_Standard_Error quiet;
            Sheet = workbook_add_worksheet(Workbook, nullptr);
        }
        if (Sheet == nullptr) {
            const int error = errno;
            std::string reason = "cannot start sheet " + std::to_string(Sheets.size() + 1) + ": " +
                                 (error != 0 ? platform::System_Reason(error) : "out of memory");
            if (error == EMFILE || error == ENFILE) {
                // Each sheet keeps a temporary file open until the workbook is closed.
                reason += " (every sheet holds an open file until the workbook is complete)";
            }
            // The sheets' files go at once, so what reports the failure has files to open.
            Give_Up();
            throw platform::File_Error(File.Path(), reason);
        }
        Sheets.push_back(Sheet);
        Row = 0;
    }

    // The rows of a sheet go to a temporary file of the library's, which does not look at the
    // result of its writes: a full disk or the file size limit would cut the sheet unnoticed.
    void Check_Sheet_File(lxw_worksheet& sheet, std::size_t number) const {
        std::FILE* rows = sheet.optimize_tmpfile;
        if (rows == nullptr) {
            return;
        }
        errno = 0;
        if (std::fflush(rows) != 0 || std::ferror(rows) != 0) {
            const int error = errno;
            throw platform::File_Error(
                File.Path(), "sheet " + std::to_string(number) + " could not be written whole (" +
                                 (Is_Write_Error(error) ? platform::System_Reason(error)
                                                        : std::string("a write failed")) +
                                 ")");
        }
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
    std::vector<lxw_worksheet*> Sheets;  // in order, each while its workbook is not given up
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
    Book_->File.Remove_Leftovers();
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
    if (book.Workbook == nullptr) {
        throw platform::File_Error(book.File.Path(), "the workbook was given up after a failure");
    }
    book.Check_Sheet_File(*book.Sheet, book.Sheets.size());
    lxw_workbook* workbook = book.Workbook;
    book.Workbook = nullptr;  // workbook_close frees it, also when it fails
    errno = 0;
    lxw_error closed = LXW_NO_ERROR;
    {
        const Quiet_Standard_Error quiet;
        closed = workbook_close(workbook);
    }
    const int error = errno;
    const std::string system_reason =
        Is_Write_Error(error) ? platform::System_Reason(error) : std::string();
    if (closed != LXW_NO_ERROR) {
        throw platform::File_Error(book.File.Path(),
                                   system_reason.empty() ? lxw_strerror(closed) : system_reason);
    }
    // The sheets are put together from the temporary files at the close, again unchecked: a
    // sheet that does not end as a sheet ends was cut off.
    if (const auto cut = First_Cut_Sheet(book.File.Hand_Over_Temporary())) {
        throw platform::File_Error(
            book.File.Path(),
            "sheet " + std::to_string(*cut) + " could not be written whole (" +
                (system_reason.empty() ? Likely_Write_Reason(book.Temporary_Folder)
                                       : system_reason) +
                ")");
    }
    book.File.Commit();
}

}  // namespace converter
