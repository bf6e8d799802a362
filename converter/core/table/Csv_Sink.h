#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/conversion/Conversion_Request.h"
#include "converter/core/recording/Recording_Header.h"
#include "converter/core/table/Cell_Table.h"
#include "converter/core/table/Fixed_Point.h"
#include "converter/core/table/Row_Counter.h"
#include "converter/core/table/Table_Writer.h"
#include "converter/core/table/Time_Steps.h"

namespace converter {

// Writes the conversion into a .csv table: the header block, four title rows, then a row per
// frame. Throws platform::File_Error naming the table.
class Csv_Sink {
  public:
    static constexpr std::string_view Create_Failure = "MSG_Cannot_Create_Table";
    static constexpr std::string_view Write_Failure = "MSG_Cannot_Write_Table";

    struct Cursor {
        char* Out;
        char* Limit;
    };

    // titles: each channel's title cells, in frame order.
    Csv_Sink(const Conversion_Request& request, const std::string& path,
             std::vector<Title_Cells> titles, std::int64_t sample_count);

    Header_Frequency Header(const std::string& header_text, const Cap_Widths& widths);
    // time_title: bytes of the language's code page, as the table is written in it.
    void Titles(const Time_Steps* time, const std::string& time_title);

    Cursor Begin_Block() { return {Table_->Next, Table_->Limit()}; }
    void End_Block(Cursor cursor) { Table_->Next = cursor.Out; }
    Cursor Room(Cursor cursor) {
        if (cursor.Out > cursor.Limit) {
            Table_->Next = cursor.Out;
            Table_->Flush();
            cursor = Begin_Block();
        }
        return cursor;
    }
    Cursor Start_Row(Cursor cursor, std::int64_t row);
    Cursor Cell(Cursor cursor, std::size_t entry, std::int16_t sample) const {
        const Channel_Plan& plan = Plans_[entry];
        if (plan.Table != nullptr) {
            cursor.Out = plan.Table->Write(cursor.Out, sample);
        } else if (plan.Active) {
            cursor.Out += Format_Fixed_Point(cursor.Out, sample, plan.Decimals, Decimal_);
            *cursor.Out++ = Separator_;
        }
        return cursor;
    }
    static Cursor End_Row(Cursor cursor) {
        *cursor.Out++ = '\r';
        *cursor.Out++ = '\n';
        return cursor;
    }
    // The row of a frame cut short keeps its cells and gets no line end, so the table ends as the
    // recording does.
    static Cursor End_Cut_Row(Cursor cursor) { return cursor; }
    void Close() { Table_->Close(); }

  private:
    // How one entry of a frame becomes its cell.
    struct Channel_Plan {
        const Cell_Table* Table = nullptr;  // the fast way, for up to Cell_Table::Max_Decimals
        bool Active = false;
        int Decimals = 0;
    };

    const Conversion_Request& Request_;
    std::vector<Title_Cells> Titles_;
    char Separator_;
    char Decimal_;
    std::vector<Channel_Plan> Plans_;
    std::map<int, Cell_Table> Tables_;
    const Time_Steps* Time_ = nullptr;
    Row_Counter Row_Numbers_;  // the line number cells
    std::unique_ptr<Table_Writer> Table_;
};

}  // namespace converter
