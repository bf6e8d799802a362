#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/Conversion_Request.h"
#include "converter/core/Recording_Header.h"
#include "converter/core/Time_Steps.h"
#include "converter/core/Workbook_Writer.h"

namespace converter {

// Writes the conversion into a .xlsx workbook: the header rows as text, the title rows frozen
// on every sheet, then a row per frame with the channels as numbers in their decimals' format.
// Throws platform::File_Error naming the workbook.
class Workbook_Sink {
  public:
    static constexpr std::string_view Create_Failure = "MSG_Cannot_Create_Workbook";
    static constexpr std::string_view Write_Failure = "MSG_Cannot_Write_Workbook";

    struct Cursor {};  // the writer keeps its own place

    // title_code_page: the code page of the language's texts, the channels' titles among them.
    // Refuses a table of more columns than a sheet holds.
    Workbook_Sink(const Conversion_Request& request, const std::string& path,
                  std::int64_t sample_count, std::uint16_t title_code_page);

    Header_Frequency Header(const std::string& header_text, const Cap_Widths& widths);
    // time_title: bytes of the language's code page.
    void Titles(const Time_Steps* time, const std::string& time_title);

    static Cursor Begin_Block() { return {}; }
    static void End_Block(Cursor) {}
    static Cursor Room(Cursor cursor) { return cursor; }
    Cursor Start_Row(Cursor cursor, std::int64_t row);
    Cursor Cell(Cursor cursor, std::size_t entry, std::int16_t sample);
    static Cursor End_Row(Cursor cursor) { return cursor; }
    void Close() { Book_->Close(); }

  private:
    // How one entry of a frame becomes its workbook cell.
    struct Channel {
        bool Active = false;
        bool As_Number = false;  // else the exact digits as text, past what a number format shows
        int Decimals = 0;
        double Scale = 1.0;  // 10 to the power Decimals
        std::size_t Column = 0;
    };

    const Conversion_Request& Request_;
    std::uint16_t Title_Code_Page_;
    std::int64_t Sample_Count_;
    std::vector<Workbook_Column> Columns_;
    std::vector<std::vector<std::string>> Titles_;
    std::vector<Channel> Channels_;
    const Time_Steps* Time_ = nullptr;
    std::unique_ptr<Workbook_Writer> Book_;
};

}  // namespace converter
