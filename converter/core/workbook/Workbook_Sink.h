#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/conversion/Conversion_Request.h"
#include "converter/core/recording/Recording_Header.h"
#include "converter/core/table/Row_Counter.h"
#include "converter/core/table/Time_Steps.h"
#include "converter/core/workbook/Number_Texts.h"
#include "converter/core/workbook/Workbook_Writer.h"

namespace converter {

// Writes the conversion into a .xlsx workbook: the header rows as text, the title rows frozen
// on every sheet, then a row per frame with the channels as numbers in their decimals' format.
// Throws platform::File_Error naming the workbook.
class Workbook_Sink {
  public:
    static constexpr std::string_view Create_Failure = "MSG_Cannot_Create_Workbook";
    static constexpr std::string_view Write_Failure = "MSG_Cannot_Write_Workbook";

    using Cursor = Workbook_Writer::Cursor;

    // titles: each channel's title cells, in frame order; title_code_page: the code page of the
    // language's texts, the titles among them. Refuses a table of more columns than a sheet
    // holds.
    Workbook_Sink(const Conversion_Request& request, const std::string& path,
                  const std::vector<Title_Cells>& titles, std::int64_t sample_count,
                  std::uint16_t title_code_page);

    Header_Frequency Header(const std::string& header_text, const Cap_Widths& widths);
    // time_title: bytes of the language's code page.
    void Titles(const Time_Steps* time, const std::string& time_title);

    Cursor Begin_Block() const { return Book_->Begin(); }
    void End_Block(Cursor cursor) { Book_->End(cursor); }
    Cursor Room(Cursor cursor) { return Book_->Room(cursor); }
    Cursor Start_Row(Cursor cursor, std::int64_t row);
    Cursor Cell(Cursor cursor, std::size_t entry, std::int16_t sample) const {
        const Channel& channel = Channels_[entry];
        if (channel.Cells != nullptr) {
            cursor.Out = channel.Cells->Write(cursor.Out, sample);
            return cursor;
        }
        return channel.Active ? Slow_Cell(cursor, channel, sample) : cursor;
    }
    static Cursor End_Row(Cursor cursor) { return Workbook_Writer::End_Row(cursor); }
    // The row of a frame cut short holds the cells it has and is closed as any row.
    static Cursor End_Cut_Row(Cursor cursor) { return Workbook_Writer::End_Row(cursor); }
    void Close() { Book_->Close(); }

  private:
    // How one entry of a frame becomes its workbook cell.
    struct Channel {
        const Number_Cells* Cells = nullptr;  // the fast way, for up to Number_Cells::Max_Decimals
        bool Active = false;
        bool As_Number = false;  // else the exact digits as text, past what a number format shows
        int Decimals = 0;
        std::size_t Column = 0;
    };

    Cursor Slow_Cell(Cursor cursor, const Channel& channel, std::int16_t sample) const;

    const Conversion_Request& Request_;
    std::uint16_t Title_Code_Page_;
    std::int64_t Sample_Count_;
    std::int64_t Before_;  // rows of the recording before the first written
    std::vector<Workbook_Column> Columns_;
    std::vector<std::vector<std::string>> Titles_;
    std::vector<Channel> Channels_;
    std::map<std::pair<int, int>, Number_Cells> Cells_;  // by decimals and style
    const Time_Steps* Time_ = nullptr;
    Row_Counter Row_Numbers_;        // the line number cells
    char Line_Cell_Start_[16] = {};  // "<c s=\"K\"><v>" of their style
    std::size_t Line_Cell_Start_Size_ = 0;
    std::unique_ptr<Workbook_Writer> Book_;
};

}  // namespace converter
