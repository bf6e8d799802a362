/*
 * Turns a conversion's header, titles and samples into calls on a Workbook_Writer. The constructor
 * plans the columns and title rows and creates the book, Header adds the rows above the table, and
 * Titles puts in the time column, starts the table and settles how each entry of a frame is
 * written. Titles has to run once, before the first row, because it moves Columns_ and Titles_
 * into the book. Line number, time and active channels stand in this order, and columns, titles
 * and cells must all keep to it.
 */
#include "converter/core/workbook/Workbook_Sink.h"

#include <algorithm>

#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/table/Fixed_Point.h"
#include "platform/Code_Page.h"
#include "text/Text.h"

namespace converter {
namespace {

// Above this many bytes of cells a workbook's parts may pass 4 GB and need ZIP64.
constexpr std::int64_t Large_Workbook_Bytes = std::int64_t{3} << 30;
constexpr std::int64_t Workbook_Bytes_Per_Sample = 48;  // a number cell's XML, at most about
// Below this many samples, writing each number costs less than making a table of them.
constexpr std::int64_t Number_Table_Threshold = 64 * 1024;

// A text of the suite's files as a workbook cell: UTF-8, and no control bytes, which XML
// cannot hold.
std::string Cell_Text(std::string_view bytes, std::uint16_t code_page) {
    return text::Escape_Control(platform::Code_Page_To_UTF8(bytes, code_page));
}

}  // namespace

Workbook_Sink::Workbook_Sink(const Conversion_Request& request, const std::string& path,
                             const std::vector<Title_Cells>& titles, std::int64_t sample_count,
                             std::uint16_t title_code_page)
    : Request_(request),
      Title_Code_Page_(title_code_page),
      Sample_Count_(sample_count),
      Before_(std::max<std::int64_t>(request.First_Row, 1) - 1),
      Titles_(4) {
    if (request.Line_Numbers) {
        const auto n = static_cast<std::int64_t>(request.Channels.size());
        // Samples are divided by all entries of a frame, inactive ones included, and rounded up
        // for a frame cut short: 1000 samples of 3 channels after 20 skipped rows end at row 20 +
        // 334 = 354.
        const std::string last_row =
            std::to_string(std::max<std::int64_t>(Before_ + (sample_count + n - 1) / n, 1));
        // Row 354 has three digits, so the width is max(3, 4) + 1 = 5 characters.
        Columns_.push_back({0, static_cast<double>(std::max<std::size_t>(last_row.size(), 4) + 1)});
        for (auto& row : Titles_) {
            row.emplace_back();
        }
    }
    for (std::size_t channel = 0; channel < request.Channels.size(); ++channel) {
        const Config_Record& record = request.Channels[channel];
        if (!record.Active) {
            continue;
        }
        // The lowest sample has a sign and the most digits, so no other sample's text is wider.
        std::size_t width = Fixed_Point_Text(-32768, record.Prec, '.').size();
        for (std::size_t r = 0; r < 4; ++r) {
            // titles is indexed by the entry's place in the frame, while Titles_ and Columns_ get
            // active channels only.
            Titles_[r].push_back(Cell_Text(titles[channel][r], title_code_page));
            width = std::max(width, text::UTF8_Characters(Titles_[r].back()));
        }
        Columns_.push_back({record.Prec, static_cast<double>(width + 1)});
    }
    // The time column comes with the header.
    const std::size_t column_count = Columns_.size() + (request.Time_Column ? 1 : 0);
    // Checked before Book_ is made, so a refused table starts no workbook.
    if (column_count > Workbook_Writer::Max_Columns) {
        Refuse("MSG_Too_Many_Columns",
               {path, std::to_string(column_count), std::to_string(Workbook_Writer::Max_Columns)});
    }
    // A text cell of many decimals is longer than any number cell.
    std::int64_t bytes_per_sample = Workbook_Bytes_Per_Sample;
    for (const auto& record : request.Channels) {
        if (record.Prec > Workbook_Writer::Max_Number_Decimals) {
            bytes_per_sample = std::max<std::int64_t>(bytes_per_sample, 64 + record.Prec);
        }
    }
    // At 48 bytes a sample the limit is 67,108,864 samples. Dividing the limit, instead of
    // multiplying the count, cannot overflow.
    Book_ = std::make_unique<Workbook_Writer>(
        path, request.Workbook_Sheet_Rows, sample_count > Large_Workbook_Bytes / bytes_per_sample,
        request.Deflate_Workers);
}

Header_Frequency Workbook_Sink::Header(const std::string& header_text, const Cap_Widths& widths) {
    Header_Cells cells = Build_Header_Cells(header_text, widths);
    // The header is read in the system's code page, unlike the titles, which come in the
    // language's.
    const std::uint16_t header_code_page = platform::System_Code_Page();
    for (const auto& row : cells.Rows) {
        std::vector<std::string> shown;
        for (const auto& cell : row) {
            shown.push_back(Cell_Text(cell, header_code_page));
        }
        Book_->Header_Row(shown);
    }
    if (!cells.Bad_Frequency) {
        // An empty row adds no XML but is counted, so one blank row separates the header from the
        // titles.
        Book_->Header_Row({});
    }
    return {std::move(cells.Bad_Frequency), cells.Frequency};
}

void Workbook_Sink::Titles(const Time_Steps* time, const std::string& time_title) {
    // Only the pointer is kept, so time must outlive the writing of the rows.
    Time_ = time;
    const std::size_t time_column = Request_.Line_Numbers ? 1 : 0;
    if (time != nullptr) {
        const std::string title = platform::Code_Page_To_UTF8(time_title, Title_Code_Page_);
        char last[Time_Steps::Max_Size];
        // Seconds grow with the row, so the last row's text is the longest and sets the column's
        // width.
        const auto last_size = static_cast<std::size_t>(
            time->Write(last, std::max<std::int64_t>(Before_ + Sample_Count_, 1), '.') - last);
        const auto width = std::max(last_size, text::UTF8_Characters(title));
        Columns_.insert(Columns_.begin() + static_cast<std::ptrdiff_t>(time_column),
                        {time->Decimals(), static_cast<double>(width + 1)});
        // The title stands in the first of the four rows; the others get an empty cell, which
        // keeps the channels' titles above their columns.
        for (std::size_t r = 0; r < 4; ++r) {
            Titles_[r].insert(Titles_[r].begin() + static_cast<std::ptrdiff_t>(time_column),
                              r == 0 ? title : std::string());
        }
    }
    std::size_t column = time_column + (time != nullptr ? 1U : 0U);
    std::vector<std::size_t> columns;
    for (const auto& record : Request_.Channels) {
        // With line numbers and time, entries that are active, inactive and active get 2, 0 and 3;
        // Cell writes nothing for the inactive one, so its 0 is not used.
        columns.push_back(record.Active ? column++ : 0);
    }
    Book_->Start_Table(std::move(Columns_), std::move(Titles_));
    if (Request_.Line_Numbers) {
        // Style_Of is asked only after Start_Table, which gives the columns their styles.
        const std::string start = "<c s=\"" + std::to_string(Book_->Style_Of(0)) + "\"><v>";
        std::memcpy(Line_Cell_Start_, start.data(), start.size());
        Line_Cell_Start_Size_ = start.size();
    }
    const bool tables = Sample_Count_ >= Number_Table_Threshold;
    for (std::size_t i = 0; i < Request_.Channels.size(); ++i) {
        const auto& record = Request_.Channels[i];
        Channel channel;
        channel.Active = record.Active;
        channel.Decimals = record.Prec;
        channel.As_Number = record.Prec <= Workbook_Writer::Max_Number_Decimals;
        channel.Column = columns[i];
        if (tables && record.Active && record.Prec <= Number_Cells::Max_Decimals) {
            const int style = Book_->Style_Of(channel.Column);
            // Channels with the same decimals and style share one table. A std::map does not move
            // its elements, so the pointers kept in Channels_ hold while more tables are added.
            const auto& cells =
                Cells_.try_emplace({record.Prec, style}, record.Prec, style).first->second;
            // A table with a text cut short is passed over, and the channel's cells go through
            // Slow_Cell.
            channel.Cells = cells.Complete() ? &cells : nullptr;
        }
        Channels_.push_back(channel);
    }
}

Workbook_Sink::Cursor Workbook_Sink::Start_Row(Cursor cursor, std::int64_t row) {
    cursor = Book_->Start_Row(cursor);
    if (Request_.Line_Numbers) {
        // All 16 bytes are copied, a fixed size, and the digits then overwrite those after the
        // start's real length.
        std::memcpy(cursor.Out, Line_Cell_Start_, sizeof Line_Cell_Start_);
        cursor.Out = Row_Numbers_.Write(cursor.Out + Line_Cell_Start_Size_, row);
        std::memcpy(cursor.Out, "</v></c>", 8);
        cursor.Out += 8;
    }
    if (Time_ != nullptr) {
        cursor = Book_->Number(cursor, Request_.Line_Numbers ? 1 : 0, Time_->Seconds(row));
    }
    return cursor;
}

// Serves active channels without a table: too few samples to pay for one, too many decimals, or a
// text too long for its slot.
Workbook_Sink::Cursor Workbook_Sink::Slow_Cell(Cursor cursor, const Channel& channel,
                                               std::int16_t sample) const {
    if (channel.As_Number) {
        return Book_->Number(cursor, channel.Column, Decimal_Value(sample, channel.Decimals));
    }
    return Workbook_Writer::Text(cursor, Fixed_Point_Text(sample, channel.Decimals, '.'));
}

}  // namespace converter
