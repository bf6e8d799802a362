#include "converter/core/plot/Statistics_Table.h"

#include <algorithm>

#include "converter/core/language/Language_Texts.h"
#include "converter/core/table/Fixed_Point.h"
#include "converter/core/table/Time_Steps.h"
#include "converter/core/workbook/Number_Texts.h"
#include "platform/Code_Page.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace converter {
namespace {

Statistics_Cell Text_Cell(std::string text) {
    return {std::move(text), std::nullopt, 0};
}

Statistics_Cell Value_Cell(std::int32_t raw, double value, int decimals, char separator) {
    return {Fixed_Point_Text(raw, decimals, separator), value / Decimal_Scale(decimals), decimals};
}

Statistics_Cell Place_Cell(std::int64_t frame, std::int64_t frequency, char separator) {
    if (frequency > 0) {
        const Time_Steps steps(frequency);
        return {Frame_Place_Text(frame, frequency, separator), steps.Seconds(frame + 1),
                steps.Decimals()};
    }
    return {std::to_string(frame + 1), static_cast<double>(frame + 1), 0};
}

}  // namespace

Statistics_Line Statistics_Titles(Converter_State& texts, bool frequency) {
    const char* const place = frequency ? "Title_Time" : "MSG_Plot_Row";
    const char* const keys[] = {
        "Title_Plot_Channel", "Title_Stats_Least",    place, "Title_Stats_Greatest", place,
        "Title_Stats_Mean",   "Title_Stats_Deviation"};
    Statistics_Line titles;
    Open_Language(texts);
    for (const char* key : keys) {
        titles.push_back(Text_Cell(Get_Text(texts, key)));
    }
    Close_Language(texts);
    return titles;
}

std::vector<Statistics_Line> Statistics_Lines(const Statistics_Line& titles,
                                              const std::vector<Channel_Statistics>& statistics,
                                              const std::vector<std::string>& captions,
                                              const Config_Records& records, std::int64_t frequency,
                                              char decimal_separator) {
    std::vector<Statistics_Line> lines{titles};
    for (const Channel_Statistics& channel : statistics) {
        const int decimals = channel.Channel < records.size() ? records[channel.Channel].Prec : 0;
        Statistics_Line& line = lines.emplace_back();
        line.push_back(Text_Cell(channel.Channel < captions.size() ? captions[channel.Channel]
                                                                   : std::string()));
        if (channel.Frames == 0) {
            continue;  // an empty range: nothing to tell
        }
        line.push_back(Value_Cell(channel.Least, channel.Least, decimals, decimal_separator));
        line.push_back(Place_Cell(channel.Least_Frame, frequency, decimal_separator));
        line.push_back(Value_Cell(channel.Greatest, channel.Greatest, decimals, decimal_separator));
        line.push_back(Place_Cell(channel.Greatest_Frame, frequency, decimal_separator));
        line.push_back(
            Value_Cell(channel.Rounded_Mean(), channel.Mean(), decimals, decimal_separator));
        line.push_back(Value_Cell(channel.Rounded_Deviation(), channel.Deviation(), decimals,
                                  decimal_separator));
    }
    return lines;
}

std::string Statistics_Text(const std::vector<Statistics_Line>& lines, char separator) {
    std::string text;
    for (const Statistics_Line& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) {
                text += separator;
            }
            text += line[i].Text;
        }
        text += '\n';
    }
    return text;
}

void Write_Statistics(const std::string& path, Table_Type format,
                      const std::vector<std::string>& heading,
                      const std::vector<Statistics_Line>& lines, char field_separator,
                      std::uint16_t code_page) {
    if (format == Table_Type::Csv) {
        std::string table;
        for (const std::string& line : heading) {
            table += line;
            table += "\r\n";
        }
        for (const Statistics_Line& line : lines) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (i > 0) {
                    table += field_separator;
                }
                table += line[i].Text;
            }
            table += "\r\n";
        }
        platform::Replace_File(path, table);
        return;
    }
    const auto utf8 = [code_page](const std::string& text) {
        return text::Escape_Control(platform::Code_Page_To_UTF8(text, code_page));
    };
    Workbook_Writer book(path, Max_Sheet_Rows, false, 1);
    for (const std::string& line : heading) {
        book.Header_Row({utf8(line)});
    }
    std::vector<Workbook_Column> columns;
    std::vector<std::string> titles;
    if (!lines.empty()) {
        for (const Statistics_Cell& title : lines.front()) {
            titles.push_back(utf8(title.Text));
        }
    }
    // Each column as wide as its widest text.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        std::size_t width = 4;
        for (const Statistics_Line& line : lines) {
            if (i < line.size()) {
                width = std::max(width, utf8(line[i].Text).size());
            }
        }
        columns.push_back({0, static_cast<double>(std::min<std::size_t>(width, 60) + 1)});
    }
    book.Start_Table(std::move(columns), {titles});
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<Statistics_Cell> cells = lines[i];
        for (Statistics_Cell& cell : cells) {
            cell.Text = utf8(cell.Text);
        }
        book.Cell_Row(cells);
    }
    book.Close();
}

}  // namespace converter
