/*
 * Turns a recording of interleaved two-byte samples into a table with one row per frame, either as
 * separated text or as a workbook. Convert makes a Conversion, whose Run checks the request, opens
 * the recording, writes header and titles, and streams the samples through Read_Sample_Blocks into
 * a row writer. Problems travel as thrown Conversion_Refused values, which Run turns into a result
 * and, except for a cancel, a shown message. Order matters: Time_ is set from the header before
 * titles and rows are written, and Plan_Channels runs before the text writer is made, because it
 * settles the largest cell.
 */
#include "converter/core/Tarvel_Convert.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "common/File_Names.h"
#include "converter/core/Cell_Table.h"
#include "converter/core/Fixed_Point.h"
#include "converter/core/Recording_Header.h"
#include "converter/core/Table_Writer.h"
#include "converter/core/Tarvel.h"
#include "converter/core/Tarvel_CFG.h"
#include "converter/core/Tarvel_LNG.h"
#include "converter/core/Time_Steps.h"
#include "converter/core/Workbook_Writer.h"
#include "platform/Code_Page.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"
#include "text/Text.h"

namespace converter {
namespace {

// Counted in samples, so a full block is 131,072 bytes. Nothing ties it to the number of channels,
// so a frame may straddle two blocks and the row writers keep their place in the frame between
// calls.
constexpr std::size_t Samples_Per_Read = 64 * 1024;
// Below this many samples, formatting each cell costs less than making a cell table.
constexpr std::int64_t Cell_Table_Threshold = 64 * 1024;
constexpr std::size_t Number_Cell_Size = 24;  // 20 digits, blanks, separator

// Closes the recording when the conversion leaves.
using Recording_File = platform::Open_File;

// How one entry of a frame becomes its cell.
struct Channel_Plan {
    // Points into Conversion::Tables_ and is shared by channels with the same decimals. Null means
    // that each cell is formatted on its own, or that the channel is inactive.
    const Cell_Table* Table = nullptr;  // the fast way, for up to Cell_Table::Max_Decimals
    bool Active = false;
    int Decimals = 0;
};

// Why a conversion stopped: a message of the language (its key and the values of its places),
// put into words in the language only when it is reported.
class Conversion_Refused {
  public:
    Convert_Status Status;
    std::string Key;  // empty: the first value is the message as it stands
    std::vector<std::string> Values;
    bool Not_Created = false;
};

[[noreturn]] void Refuse(std::string key, std::vector<std::string> values) {
    throw Conversion_Refused{Convert_Status::Refused, std::move(key), std::move(values)};
}

[[noreturn]] void Fail(std::string key, std::vector<std::string> values) {
    throw Conversion_Refused{Convert_Status::Failed, std::move(key), std::move(values)};
}

// The table cannot be made in its folder: another output folder may help.
[[noreturn]] void Fail_Creating(std::string key, std::vector<std::string> values) {
    throw Conversion_Refused{Convert_Status::Failed, std::move(key), std::move(values), true};
}

// The time column needs the recording's frequency, which its header gives.
std::optional<Time_Steps> Time_Steps_Of(std::int64_t frequency, const std::string& path) {
    if (frequency < 1) {
        Refuse("MSG_No_Frequency", {path});
    }
    return Time_Steps(frequency);
}

[[noreturn]] void Cancel() {
    throw Conversion_Refused{Convert_Status::Cancelled, "", {"the conversion was cancelled"}};
}

// The recording's file name: what follows its folder's last separator.
std::string Recording_Name(const std::string& path) {
    const auto separator = path.rfind(platform::Path_Separator);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Positions the file at a byte offset that may exceed the range of long.
bool Seek_To(std::FILE* file, std::int64_t offset) {
    // The header may have been read from this file already, so the position is set to the start
    // before relative steps are added up.
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    while (offset > 0) {
        // Where long has 32 bits, an offset of 5,000,000,000 takes three steps: 2,147,483,647
        // twice and then 705,032,706. An offset of 0 takes none.
        const long step =
            static_cast<long>(std::min<std::int64_t>(offset, std::numeric_limits<long>::max()));
        if (std::fseek(file, step, SEEK_CUR) != 0) {
            return false;
        }
        offset -= step;
    }
    return true;
}

// Reads the samples from first_sample on in blocks and hands each to take(bytes, count, done):
// count samples of two bytes each, done the samples before the block. Fails naming path.
template <typename Take>
void Read_Sample_Blocks(std::FILE* recording, const std::string& path, std::int64_t first_sample,
                        std::int64_t sample_count, Take&& take) {
    // Zero samples, or a negative count when the header's length exceeds the file, end here, so
    // the buffer size and the loop below work with a positive count.
    if (sample_count <= 0) {
        Fail("MSG_Ends_Before_Samples", {path});
    }
    if (!Seek_To(recording, 2 * first_sample)) {
        Fail("MSG_Cannot_Read_Recording", {path, platform::System_Reason(errno)});
    }
    // A small recording gets a small buffer: zeroing 128 KB would cost more than converting it.
    std::vector<unsigned char> bytes(
        2 * static_cast<std::size_t>(
                std::min<std::int64_t>(sample_count, static_cast<std::int64_t>(Samples_Per_Read))));
    std::int64_t done = 0;
    while (done < sample_count) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(
            sample_count - done, static_cast<std::int64_t>(Samples_Per_Read)));
        // A short read fails the entire block: its samples are not handed to take, while earlier
        // blocks have already been through it. With 150,000 samples the reads are 65,536, 65,536
        // and 18,928.
        if (std::fread(bytes.data(), 2, wanted, recording) != wanted) {
            // Reaching the end of the file early is no stream error and leaves errno without
            // meaning, so EIO supplies the reason.
            const int error_number = std::ferror(recording) ? errno : EIO;
            Fail("MSG_Cannot_Read_Recording", {path, platform::System_Reason(error_number)});
        }
        // The bytes are overwritten by the next read, so take must finish with them before it
        // returns. An exception from it, such as a cancel, ends the reading.
        take(static_cast<const unsigned char*>(bytes.data()), wanted, done);
        done += static_cast<std::int64_t>(wanted);
    }
}

// Fit_Text(5, number) and the separator: short numbers are padded to four characters, longer
// ones are written whole.
char* Write_Number_Cell(char* out, std::int64_t number, char separator) {
    // Row 7 becomes the digit and three blanks, row 12345 keeps its five digits, and the separator
    // follows. The caller must have Number_Cell_Size bytes free at out.
    char* end = std::to_chars(out, out + 20, number).ptr;
    while (end - out < 4) {
        *end++ = ' ';
    }
    *end++ = separator;
    return end;
}

// Above this many bytes of cells a workbook's parts may pass 4 GB and need ZIP64.
constexpr std::int64_t Large_Workbook_Bytes = std::int64_t{3} << 30;
constexpr std::int64_t Workbook_Bytes_Per_Sample = 48;  // a number cell's XML, about

// A text of the suite's files as a workbook cell: UTF-8, and no control bytes, which XML
// cannot hold.
std::string Cell_Text(std::string_view bytes, std::uint16_t code_page) {
    return text::Escape_Control(platform::Code_Page_To_UTF8(bytes, code_page));
}

// Counts characters by leaving out UTF-8 continuation bytes, those of the form 10xxxxxx. The two
// bytes C3 A9 count as one, so accented titles do not widen their column.
std::size_t Shown_Width(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Steps the gauge about Progress_Steps times over the whole recording.
class Progress_Stepper {
  public:
    // The step is at least 1, so a recording with fewer rows than Progress_Steps reports each row
    // instead of getting a step of 0. The maximum is in rows, as are the positions.
    Progress_Stepper(Progress_Outlet& outlet, std::int64_t maximum)
        : Outlet_(outlet),
          Step_(std::max<std::int64_t>(1, maximum / Progress_Outlet::Progress_Steps)) {}
    // Cheap enough to call for each row, since a call short of Next_ is one comparison. After a
    // report at row 1 with a step of 50, rows 2 to 50 pass silently and row 51 reports.
    void Reached(std::int64_t row) {
        if (row >= Next_) {
            Report(row);
        }
    }
    // Reports without regard to Next_, which the writers use for the first row and the end. A
    // cancel is noticed only here, so it takes effect at the next report and leaves by exception.
    void Report(std::int64_t row) {
        Outlet_.Set_Position(row);
        Next_ = row + Step_;
        if (Outlet_.Cancel_Requested()) {
            Cancel();
        }
    }

  private:
    Progress_Outlet& Outlet_;
    std::int64_t Step_;
    std::int64_t Next_ = 0;
};

// One conversion from start to end, meant for a single Run, because Plans_ is added to and Time_
// is kept once set. Request and outlets are held by reference and must outlive the object.
class Conversion {
  public:
    Conversion(const Conversion_Request& request, const Conversion_Outlets& outlets)
        : Request_(request), Texts_(Texts_Of(request)), Outlets_(outlets) {}

    Convert_Result Run();

  private:
    void Write_Title_Rows(Table_Writer& table) const;
    void Plan_Channels(std::int64_t sample_count);
    void Write_Data_Rows(Table_Writer& table, std::FILE* recording, const std::string& path,
                         std::int64_t first_sample, std::int64_t sample_count,
                         Progress_Stepper& progress);

    void Write_Workbook(const std::string& path, std::FILE* recording,
                        const std::string& recording_path, const std::optional<Cap_Widths>& widths,
                        std::int64_t first_sample, std::int64_t sample_count,
                        Progress_Stepper& progress);
    void Write_Workbook_Rows(Workbook_Writer& book, std::FILE* recording, const std::string& path,
                             std::int64_t first_sample, std::int64_t sample_count,
                             Progress_Stepper& progress);

    Convert_Result Open_Table(Convert_Result result) const;

    // Takes the result by value so that what Run has filled in so far, such as Table_Path and
    // Rows, stays in it. A cancel gets its message in the result, but it is not shown.
    Convert_Result Report(Convert_Result result, const Conversion_Refused& refusal) const {
        result.Status = refusal.Status;
        result.Message = Message_Of(refusal);
        result.Not_Created = refusal.Not_Created;
        if (refusal.Status != Convert_Status::Cancelled) {
            Outlets_.Message.Show_Message(result.Message);
        }
        return result;
    }

    // The refusal in words of the language; its built-in text when the language file cannot
    // be read now.
    std::string Message_Of(const Conversion_Refused& refusal) const {
        if (refusal.Key.empty()) {
            return refusal.Values.empty() ? std::string() : refusal.Values.front();
        }
        std::string pattern;
        try {
            pattern = Get_Text_Once_UTF8(Texts_, refusal.Key);
        } catch (const platform::File_Error&) {
            pattern = Default_Text(refusal.Key);
        }
        return text::Fill_Places(pattern, refusal.Values);
    }

    // The language's texts are looked up as the window's state looks them up.
    static Converter_State Texts_Of(const Conversion_Request& request) {
        Converter_State texts;  // only what a lookup reads: no locale queried
        texts.Working_Folder = request.Language_Folder;
        texts.Settings.Language = request.Language;
        texts.Language.Built_In_Texts = request.Built_In_Texts;
        return texts;
    }

    const Conversion_Request& Request_;
    mutable Converter_State Texts_;
    const Conversion_Outlets& Outlets_;
    std::vector<Channel_Plan> Plans_;
    // A map, since its elements stay where they are when others are added: Plans_ holds pointers
    // to them.
    std::map<int, Cell_Table> Tables_;
    // Largest number of bytes set aside for one data cell, separator included. Plan_Channels may
    // raise it, and Run builds the writer's margin from it.
    std::size_t Largest_Cell_ = Cell_Table::Slot_Size;
    std::optional<Time_Steps> Time_;  // the time column, when one is written
    std::string Time_Title_;          // its title, as the language file holds it
};

void Conversion::Write_Title_Rows(Table_Writer& table) const {
    const char S = Request_.Field_Separator;
    // Each row gets the same leading cells as the data rows, empty ones included, so the titles
    // stand above their columns. Time_ must already be set, or the time cell is left out here.
    for (std::size_t row = 0; row < 4; ++row) {
        if (Request_.Line_Numbers) {
            table.Append(text::Fit_Text(5, " "));
            table.Append(S);
        }
        if (Time_) {
            table.Append(row == 0 ? Time_Title_ : std::string());
            table.Append(S);
        }
        for (const auto& record : Request_.Channels) {
            if (record.Active) {
                table.Append(record.Title_Cells[row]);
                table.Append(S);
            }
        }
        table.Append("\r\n");
    }
}

// Makes one plan per channel in frame order, inactive ones included, so that Plans_[entry] fits
// the sample at that place in a frame. Two channels with 2 decimals share one Cell_Table, and
// active channels without a table raise Largest_Cell_ if their cells need more.
void Conversion::Plan_Channels(std::int64_t sample_count) {
    const bool tables = sample_count >= Cell_Table_Threshold;
    for (const auto& record : Request_.Channels) {
        Channel_Plan plan;
        plan.Active = record.Active;
        plan.Decimals = record.Prec;
        if (tables && record.Active && record.Prec <= Cell_Table::Max_Decimals) {
            auto found = Tables_.find(record.Prec);
            if (found == Tables_.end()) {
                found = Tables_
                            .try_emplace(record.Prec, record.Prec, Request_.Decimal_Separator,
                                         Request_.Field_Separator)
                            .first;
            }
            plan.Table = &found->second;
        } else if (record.Active) {
            Largest_Cell_ = std::max(Largest_Cell_, Fixed_Point_Size(record.Prec) + 1);
        }
        Plans_.push_back(plan);
    }
}

void Conversion::Write_Data_Rows(Table_Writer& table, std::FILE* recording, const std::string& path,
                                 std::int64_t first_sample, std::int64_t sample_count,
                                 Progress_Stepper& progress) {
    const char S = Request_.Field_Separator;
    const char decimal = Request_.Decimal_Separator;
    const bool numbered = Request_.Line_Numbers;
    const Time_Steps* time = Time_ ? &*Time_ : nullptr;
    const std::size_t n = Plans_.size();

    // The row being written, counted from 1; Run has already written the leading cells of row 1.
    // It and entry live outside the lambda because a frame may continue in the next block.
    std::int64_t row = 1;
    std::size_t entry = 0;
    Read_Sample_Blocks(
        recording, path, first_sample, sample_count,
        [&](const unsigned char* sample_bytes, std::size_t wanted, std::int64_t done) {
            // A local cursor keeps the writer's fields out of the loop's memory traffic.
            char* out = table.Next;
            char* limit = table.Limit();
            for (std::size_t i = 0; i < wanted; ++i, sample_bytes += 2) {
                // One pass writes at most a cell, a line end and the leading cells of the next
                // row, and the margin covers their sum. Testing once per sample is therefore
                // enough, and out may still equal limit.
                if (out > limit) {
                    // Flush measures the filled part by Next, so the local cursor has to be handed
                    // back first; afterwards writing restarts at the front of the buffer.
                    table.Next = out;
                    table.Flush();
                    out = table.Next;
                    limit = table.Limit();
                }
                // Samples are stored low byte first in two's complement: the bytes FE FF form
                // 0xFFFE, which is -2.
                const auto sample = static_cast<std::int16_t>(
                    static_cast<std::uint16_t>(sample_bytes[0] | (sample_bytes[1] << 8)));
                const Channel_Plan& plan = Plans_[entry];
                // A cell from the table already has its separator, while a formatted one gets it
                // here. An inactive channel writes nothing but still advances entry.
                if (plan.Table != nullptr) {
                    out = plan.Table->Write(out, sample);
                } else if (plan.Active) {
                    out += Format_Fixed_Point(out, sample, plan.Decimals, decimal);
                    *out++ = S;
                }
                if (++entry == n) {
                    entry = 0;
                    *out++ = '\r';
                    *out++ = '\n';
                    ++row;
                    progress.Reached(row);
                    // Leading cells are written only if another sample follows, so no row is begun
                    // that stays empty. With 3 channels and 7 samples, row 3 is begun after sample
                    // 6 and holds one sample without a line end; with 6 samples nothing follows
                    // row 2.
                    if (done + static_cast<std::int64_t>(i) + 1 < sample_count) {
                        if (numbered) {
                            out = Write_Number_Cell(out, row, S);
                        }
                        if (time != nullptr) {
                            out = time->Write(out, row, decimal);
                            *out++ = S;
                        }
                    }
                }
            }
            // Hands the cells of this block to the writer, so after a read error in the next block
            // Run's Close can still save them. A cancel leaves the loop before this line.
            table.Next = out;
        });
    progress.Report(row);
}

// How one entry of a frame becomes its workbook cell.
struct Workbook_Channel {
    bool Active = false;
    bool As_Number = false;  // else the exact digits as text, past what a number format shows
    int Decimals = 0;
    double Scale = 1.0;  // 10 to the power Decimals
    std::size_t Column = 0;
};

void Conversion::Write_Workbook(const std::string& path, std::FILE* recording,
                                const std::string& recording_path,
                                const std::optional<Cap_Widths>& widths, std::int64_t first_sample,
                                std::int64_t sample_count, Progress_Stepper& progress) {
    const bool numbered = Request_.Line_Numbers;
    const std::uint16_t title_code_page =
        platform::Code_Page_Of_Charset(Language_File_Charset(Texts_));
    std::vector<Workbook_Column> columns;
    std::vector<std::vector<std::string>> titles(4);
    if (numbered) {
        const auto n = static_cast<std::int64_t>(Request_.Channels.size());
        // Rows are rounded up: 1,000 samples of 3 channels give (1000 + 2) / 3 = 334. Its three
        // digits are below the minimum of 4, so with one spare character the column becomes 5
        // wide.
        const std::string last_row =
            std::to_string(std::max<std::int64_t>((sample_count + n - 1) / n, 1));
        columns.push_back({0, static_cast<double>(std::max<std::size_t>(last_row.size(), 4) + 1)});
        for (auto& row : titles) {
            row.emplace_back();
        }
    }
    for (const auto& record : Request_.Channels) {
        if (!record.Active) {
            continue;
        }
        // The lowest sample has the longest text, so it sets the minimum width: with 2 decimals it
        // is -327.68, seven characters. A longer title widens the column, and one spare character
        // is added.
        std::size_t width = Fixed_Point_Text(-32768, record.Prec, '.').size();
        for (std::size_t r = 0; r < 4; ++r) {
            titles[r].push_back(Cell_Text(record.Title_Cells[r], title_code_page));
            width = std::max(width, Shown_Width(titles[r].back()));
        }
        columns.push_back({record.Prec, static_cast<double>(width + 1)});
    }
    // The time column comes with the header.
    const std::size_t column_count = columns.size() + (Request_.Time_Column ? 1 : 0);
    if (column_count > Workbook_Writer::Max_Columns) {
        Refuse("MSG_Too_Many_Columns",
               {path, std::to_string(column_count), std::to_string(Workbook_Writer::Max_Columns)});
    }

    std::unique_ptr<Workbook_Writer> book;
    try {
        book = std::make_unique<Workbook_Writer>(
            path, Request_.Workbook_Sheet_Rows,
            sample_count > Large_Workbook_Bytes / Workbook_Bytes_Per_Sample);
    } catch (const platform::File_Error& error) {
        Fail_Creating("MSG_Cannot_Create_Workbook", {error.Path(), error.Reason()});
    }
    try {
        if (widths) {
            std::string header;
            if (!Read_Header_Text(recording, widths->Used_Length(), header)) {
                Fail("MSG_Cannot_Read_Recording", {recording_path, platform::System_Reason(errno)});
            }
            const Header_Cells cells = Build_Header_Cells(header, *widths);
            const std::uint16_t header_code_page = platform::System_Code_Page();
            for (const auto& row : cells.Rows) {
                std::vector<std::string> shown;
                for (const auto& cell : row) {
                    shown.push_back(Cell_Text(cell, header_code_page));
                }
                book->Header_Row(shown);
            }
            // The header rows are already in the workbook, so it is closed to keep them before the
            // failure is thrown.
            if (cells.Bad_Frequency) {
                book->Close();
                Fail("MSG_Bad_Frequency",
                     {recording_path, text::Escape_Control(*cells.Bad_Frequency)});
            }
            book->Header_Row({});
            if (Request_.Time_Column) {
                Time_ = Time_Steps_Of(cells.Frequency, recording_path);
                // The time column follows the row number if there is one. Write_Workbook_Rows
                // works out the same position by itself, so the two must change together.
                const std::size_t at = numbered ? 1 : 0;
                const std::string title = Get_Text_Once_UTF8(Texts_, "Title_Time");
                const Time_Steps& time = *Time_;
                char last[Time_Steps::Max_Size];
                // Measures the time of a row no earlier than the last: each row takes at least one
                // sample, so the row count cannot exceed sample_count. With several channels the
                // column may come out wider than needed.
                const auto last_size = static_cast<std::size_t>(
                    time.Write(last, std::max<std::int64_t>(sample_count, 1), '.') - last);
                const auto width = std::max(last_size, Shown_Width(title));
                columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at),
                               {time.Decimals(), static_cast<double>(width + 1)});
                for (std::size_t r = 0; r < 4; ++r) {
                    titles[r].insert(titles[r].begin() + static_cast<std::ptrdiff_t>(at),
                                     r == 0 ? title : std::string());
                }
            }
        }
        book->Start_Table(std::move(columns), std::move(titles));
        progress.Report(1);
        try {
            Write_Workbook_Rows(*book, recording, recording_path, first_sample, sample_count,
                                progress);
        } catch (const Conversion_Refused& refusal) {
            // After a cancel this method does not close the workbook. If Close itself fails here,
            // its File_Error goes to the handler below and replaces the read error.
            if (refusal.Status != Convert_Status::Cancelled) {
                book->Close();  // keep what was written before the read error
            }
            throw;
        }
        book->Close();
    } catch (const platform::File_Error& error) {
        Fail("MSG_Cannot_Write_Workbook", {error.Path(), error.Reason()});
    }
}

void Conversion::Write_Workbook_Rows(Workbook_Writer& book, std::FILE* recording,
                                     const std::string& path, std::int64_t first_sample,
                                     std::int64_t sample_count, Progress_Stepper& progress) {
    const bool numbered = Request_.Line_Numbers;
    const Time_Steps* time = Time_ ? &*Time_ : nullptr;
    const std::size_t time_column = numbered ? 1 : 0;
    std::vector<Workbook_Channel> channels;
    std::size_t column = time_column + (time != nullptr ? 1U : 0U);
    for (const auto& record : Request_.Channels) {
        Workbook_Channel channel;
        channel.Active = record.Active;
        channel.Decimals = record.Prec;
        channel.As_Number = record.Prec <= Workbook_Writer::Max_Number_Decimals;
        // With 3 decimals the scale becomes 1000, and sample -1234 is later stored as -1.234.
        for (int i = 0; i < record.Prec && channel.As_Number; ++i) {
            channel.Scale *= 10.0;
        }
        if (record.Active) {
            channel.Column = column++;
        }
        channels.push_back(channel);
    }
    const std::size_t n = channels.size();
    std::int64_t row = 1;
    std::size_t entry = 0;
    Read_Sample_Blocks(
        recording, path, first_sample, sample_count,
        [&](const unsigned char* sample_bytes, std::size_t wanted, std::int64_t /*done*/) {
            for (std::size_t i = 0; i < wanted; ++i, sample_bytes += 2) {
                // A row is begun by its first sample, not by the end of the row before, so no
                // empty row follows the last frame.
                if (entry == 0) {
                    book.Next_Row();
                    if (numbered) {
                        book.Number(0, static_cast<double>(row));
                    }
                    if (time != nullptr) {
                        book.Number(time_column, time->Seconds(row));
                    }
                }
                const auto sample = static_cast<std::int16_t>(
                    static_cast<std::uint16_t>(sample_bytes[0] | (sample_bytes[1] << 8)));
                const Workbook_Channel& channel = channels[entry];
                if (channel.As_Number && channel.Active) {
                    book.Number(channel.Column, sample / channel.Scale);
                } else if (channel.Active) {
                    book.Text(channel.Column, Fixed_Point_Text(sample, channel.Decimals, '.'));
                }
                if (++entry == n) {
                    entry = 0;
                    ++row;
                    progress.Reached(row);
                }
            }
        });
    progress.Report(row);
}

// Goes from checking the request through opening the recording to writing, so the table is created
// only once the checks have passed. Refusals and file errors from the try block end in Report; a
// missing configuration is told by its status alone, with no message.
Convert_Result Conversion::Run() {
    Convert_Result result;
    const std::string& config_path = Request_.Configuration;
    const std::string& recording_path = Request_.Recording;
    result.Table_Path = Table_File_Path(Request_);
    if (!platform::File_Exists(config_path)) {
        result.Status = Convert_Status::Config_Missing;
        return result;
    }
    try {
        const std::size_t n = Request_.Channels.size();
        // Also guards the divisions by the channel count further down.
        if (n == 0) {
            Refuse("MSG_No_Parameters", {config_path});
        }
        const bool workbook = Request_.Format == Table_Type::Xlsx;
        if (workbook && !Workbook_Supported()) {
            Refuse("MSG_No_Workbooks", {result.Table_Path});
        }
        std::optional<Cap_Widths> widths;
        try {
            widths = Read_Cap_Widths(platform::Profile_File(config_path));
        } catch (const platform::File_Error& error) {
            Refuse("", {error.what()});
        }
        // A negative length would put the first sample before the start of the file and inflate
        // the sample count.
        if (widths && widths->Length < 0) {
            Refuse("MSG_Bad_Length", {config_path, std::to_string(widths->Length)});
        }
        if (Request_.Time_Column && !widths) {
            Refuse("MSG_No_Cap", {config_path});
        }

        auto& progress = Outlets_.Progress;
        progress.Show();
        const std::int64_t recording_size = platform::File_Size(recording_path);
        const std::int64_t maximum = recording_size / static_cast<std::int64_t>(2 * n);
        progress.Set_Maximum(maximum);

        if (platform::File_Is_Open_Elsewhere(result.Table_Path)) {
            Refuse("", {Get_Text_Once_UTF8(Texts_, "MSG_FileIsOpen") + " \"" +
                        common::Strip_Extension(Recording_Name(Request_.Recording)) +
                        std::string(Table_Extension(Request_.Format)) + "\""});
        }

        // Creating the table must never empty the recording or the configuration.
        for (const std::string& input : {recording_path, config_path}) {
            if (platform::Same_File(result.Table_Path, input)) {
                Refuse("MSG_Would_Overwrite", {result.Table_Path, input});
            }
        }
        Recording_File recording;
        try {
            recording.reset(platform::Open_Regular_File(recording_path));
        } catch (const platform::File_Error& error) {
            Fail("MSG_Cannot_Open_Recording", {error.Path(), error.Reason()});
        }

        // Length counts samples, not bytes: a file of 1,000 bytes with length 100 has 500 - 100 =
        // 400 samples, the first at byte 200. An odd last byte is dropped by the division.
        const std::int64_t first_sample = widths ? widths->Length : 0;
        const std::int64_t sample_count = recording_size / 2 - first_sample;
        const auto channels = static_cast<std::int64_t>(Request_.Channels.size());
        // Rounded up for an incomplete last frame: 7 samples of 3 channels give 2 + 1 = 3 rows. A
        // negative count is taken as 0 here and fails later in Read_Sample_Blocks.
        result.Rows = std::max<std::int64_t>(sample_count, 0) / channels +
                      (std::max<std::int64_t>(sample_count, 0) % channels != 0 ? 1 : 0);
        result.Columns = static_cast<std::int64_t>(
            std::count_if(Request_.Channels.begin(), Request_.Channels.end(),
                          [](const auto& record) { return record.Active; }));
        if (workbook) {
            Progress_Stepper stepper(progress, maximum);
            Write_Workbook(result.Table_Path, recording.get(), recording_path, widths, first_sample,
                           sample_count, stepper);
            progress.Hide();
            return Open_Table(result);
        }
        // Must come before the table writer is made, as it may raise Largest_Cell_, on which the
        // margin depends.
        Plan_Channels(sample_count);
        std::unique_ptr<Table_Writer> table;
        try {
            // What may follow a cell in one pass of the data loop: the next row's number, its
            // time, and three bytes for the line end and the separator after the time.
            const std::size_t row_end = Number_Cell_Size + Time_Steps::Max_Size + 3;
            const auto expected =
                static_cast<std::size_t>(std::max<std::int64_t>(sample_count, 0)) *
                (Largest_Cell_ + row_end);
            table = std::make_unique<Table_Writer>(result.Table_Path, Largest_Cell_ + row_end,
                                                   expected);
        } catch (const platform::File_Error& error) {
            Fail_Creating("MSG_Cannot_Create_Table", {error.Path(), error.Reason()});
        }

        try {
            if (widths) {
                std::string header;
                if (!Read_Header_Text(recording.get(), widths->Used_Length(), header)) {
                    Fail("MSG_Cannot_Read_Recording",
                         {recording_path, platform::System_Reason(errno)});
                }
                const Header_Block block =
                    Build_Header_Block(header, *widths, Request_.Field_Separator);
                table->Append(block.Text);
                if (block.Bad_Frequency) {
                    table->Close();
                    Fail("MSG_Bad_Frequency",
                         {recording_path, text::Escape_Control(*block.Bad_Frequency)});
                }
                if (Request_.Time_Column) {
                    // Set before Write_Title_Rows, which decides by Time_ whether to write the
                    // time cells. A time column without header widths was refused earlier, so this
                    // branch is not missed when one was asked for.
                    Time_ = Time_Steps_Of(block.Frequency, recording_path);
                    Time_Title_ = Get_Text_Once(Texts_, "Title_Time");
                }
            }

            Write_Title_Rows(*table);
            Progress_Stepper stepper(progress, maximum);
            // Row 1 gets its leading cells here, since Write_Data_Rows adds them only after a line
            // end. Order and separators have to match those it writes.
            if (Request_.Line_Numbers) {
                table->Append(text::Fit_Text(5, "1"));
                table->Append(Request_.Field_Separator);
            }
            if (Time_) {
                char cell[Time_Steps::Max_Size];
                table->Append(
                    std::string_view(cell, Time_->Write(cell, 1, Request_.Decimal_Separator)));
                table->Append(Request_.Field_Separator);
            }
            stepper.Report(1);

            try {
                Write_Data_Rows(*table, recording.get(), recording_path, first_sample, sample_count,
                                stepper);
            } catch (const Conversion_Refused& refusal) {
                // A cancel skips Close, so the writer's destructor closes the file without the
                // cells still in its buffer.
                if (refusal.Status != Convert_Status::Cancelled) {
                    table->Close();  // keep what was written before the read error
                }
                throw;
            }
            table->Close();
        } catch (const platform::File_Error& error) {
            Fail("MSG_Cannot_Write_Table", {error.Path(), error.Reason()});
        }
        progress.Hide();
        return Open_Table(result);
    } catch (const platform::File_Error& error) {
        // A language file that exists but cannot be read, for the refusal's text.
        return Report(result, {Convert_Status::Failed, "", {error.what()}});
    } catch (const Conversion_Refused& refusal) {
        return Report(result, refusal);
    }
}

Convert_Result Conversion::Open_Table(Convert_Result result) const {
    if (Request_.Open_When_Done) {
        Outlets_.Shell.Open(result.Table_Path);
    }
    return result;
}

}  // namespace

std::string Recording_File_Path(const Converter_State& state) {
    return state.Settings.File_OSC_Path + platform::Path_Separator + state.Settings.File_OSC_Name;
}

// The output folder wins over the recording's own. Where the separator is a slash and the output
// folder is out, the recording in/run.dat gives out/run with the extension of the table format.
std::string Table_File_Path(const Conversion_Request& request) {
    const auto separator = request.Recording.rfind(platform::Path_Separator);
    const std::string folder = !request.Output_Folder.empty() ? request.Output_Folder
                               : separator == std::string::npos
                                   ? std::string()
                                   : request.Recording.substr(0, separator);
    return folder + platform::Path_Separator +
           common::Strip_Extension(Recording_Name(request.Recording)) +
           std::string(Table_Extension(request.Format));
}

Conversion_Request Request_Of(const Converter_State& state) {
    Conversion_Request request;
    request.Recording = Recording_File_Path(state);
    request.Configuration = Config_File_Path(state);
    request.Channels = state.Config_Records;
    request.Format = state.Settings.Table_Format;
    request.Output_Folder = state.Settings.Output_Folder;
    request.Line_Numbers = state.Settings.Line_Number;
    request.Time_Column = state.Settings.Time_Column;
    request.Open_When_Done = state.Settings.Launch_Excel;
    request.Field_Separator = state.Field_Separator;
    request.Decimal_Separator = state.Decimal_Separator;
    request.Workbook_Sheet_Rows = state.Workbook_Sheet_Rows;
    request.Language = state.Settings.Language;
    request.Language_Folder = state.Working_Folder;
    request.Built_In_Texts = state.Language.Built_In_Texts;
    return request;
}

// File errors and refusals come back in the result; other exceptions, such as running out of
// memory, pass through to the caller.
Convert_Result Convert(const Conversion_Request& request, const Conversion_Outlets& outlets) {
    return Conversion(request, outlets).Run();
}

// The request made here lives until Convert returns, which the reference inside Conversion relies
// on.
Convert_Result Convert_Recording(const Converter_State& state, const Conversion_Outlets& outlets) {
    return Convert(Request_Of(state), outlets);
}

}  // namespace converter
