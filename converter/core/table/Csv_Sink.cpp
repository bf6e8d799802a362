/*
 * Lays a conversion out as rows of text: the header block and titles are appended as strings, the
 * sample rows are written through a Cursor straight into the table writer's buffer. The
 * constructor decides for each channel whether its cells come from a prepared Cell_Table or are
 * formatted one by one. The request is held by reference and the Time_Steps by pointer, so both
 * must stay alive while rows are written.
 */
#include "converter/core/table/Csv_Sink.h"

#include <algorithm>
#include <charconv>

#include "text/Text.h"

namespace converter {
namespace {

// Below this many samples, formatting each cell costs less than making a cell table.
constexpr std::int64_t Cell_Table_Threshold = 64 * 1024;
constexpr std::size_t Number_Cell_Size = Row_Counter::Room + 1;  // digits, blanks, separator

}  // namespace

Csv_Sink::Csv_Sink(const Conversion_Request& request, const std::string& path,
                   std::vector<Title_Cells> titles, std::int64_t sample_count)
    : Request_(request),
      Titles_(std::move(titles)),
      Separator_(request.Field_Separator),
      Decimal_(request.Decimal_Separator) {
    const bool tables = sample_count >= Cell_Table_Threshold;
    std::size_t largest_cell = Cell_Table::Slot_Size;
    for (const auto& record : request.Channels) {
        Channel_Plan plan;
        plan.Active = record.Active;
        plan.Decimals = record.Prec;
        if (tables && record.Active && record.Prec <= Cell_Table::Max_Decimals) {
            auto found = Tables_.find(record.Prec);
            if (found == Tables_.end()) {
                // Channels with equal decimals share one table. A std::map leaves its elements in
                // place when it grows, so the pointers in earlier plans stay valid.
                found = Tables_.try_emplace(record.Prec, record.Prec, Decimal_, Separator_).first;
            }
            plan.Table = &found->second;
        } else if (record.Active) {
            largest_cell = std::max(largest_cell, Fixed_Point_Size(record.Prec) + 1);
        }
        // Inactive channels get a plan too, since Cell finds the plan by the entry's position in
        // the frame; for them it writes nothing.
        Plans_.push_back(plan);
    }
    // The 3 is the separator after the time and the two line end characters; Number_Cell_Size
    // already counts its own separator.
    const std::size_t row_end = Number_Cell_Size + Time_Steps::Max_Size + 3;
    const auto expected = static_cast<std::size_t>(std::max<std::int64_t>(sample_count, 0)) *
                          (largest_cell + row_end);
    Table_ = std::make_unique<Table_Writer>(path, largest_cell + row_end, expected);
}

Header_Frequency Csv_Sink::Header(const std::string& header_text, const Cap_Widths& widths) {
    Header_Block block = Build_Header_Block(header_text, widths, Separator_);
    Table_->Append(block.Text);
    return {std::move(block.Bad_Frequency), block.Frequency};
}

void Csv_Sink::Titles(const Time_Steps* time, const std::string& time_title) {
    Time_ = time;
    for (std::size_t row = 0; row < 4; ++row) {
        if (Request_.Line_Numbers) {
            Table_->Append(text::Fit_Text(5, " "));
            Table_->Append(Separator_);
        }
        if (time != nullptr) {
            // Just the first title row names the time column; the other three get an empty cell,
            // which keeps the channel titles above their samples.
            Table_->Append(row == 0 ? time_title : std::string());
            Table_->Append(Separator_);
        }
        for (std::size_t channel = 0; channel < Request_.Channels.size(); ++channel) {
            if (Request_.Channels[channel].Active) {
                Table_->Append(Titles_[channel][row]);
                Table_->Append(Separator_);
            }
        }
        Table_->Append("\r\n");
    }
}

Csv_Sink::Cursor Csv_Sink::Start_Row(Cursor cursor, std::int64_t row) {
    if (Request_.Line_Numbers) {
        // Fit_Text(5, number) and the separator: short numbers are padded to four characters
        // (the counter's blanks), longer ones are written whole.
        char* const start = cursor.Out;
        cursor.Out = std::max(Row_Numbers_.Write(start, row), start + 4);
        *cursor.Out++ = Separator_;
    }
    if (Time_ != nullptr) {
        cursor.Out = Time_->Write(cursor.Out, row, Decimal_);
        *cursor.Out++ = Separator_;
    }
    return cursor;
}

}  // namespace converter
