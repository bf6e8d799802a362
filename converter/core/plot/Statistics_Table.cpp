/*
 * Builds the statistics table as lines of cells, each holding a printed text beside the number it
 * stands for and that number's decimals. Statistics_Titles fetches the title line first;
 * Statistics_Lines then takes it and appends a line per channel. Both follow one column order, so
 * a change in one needs the same change in the other: caption, least, its place, greatest, its
 * place, mean, deviation.
 */
#include "converter/core/plot/Statistics_Table.h"

#include <algorithm>

#include "converter/core/language/Language_Texts.h"
#include "converter/core/table/Fixed_Point.h"
#include "converter/core/table/Time_Steps.h"
#include "converter/core/workbook/Number_Texts.h"

namespace converter {
namespace {

Table_Cell Text_Cell(std::string text) {
    return {std::move(text), std::nullopt, 0};
}

// The text comes from the whole number raw, the number from value without rounding. With 1
// decimal, raw 123 and value 123.4 print 12.3 while the cell's number is 12.34.
Table_Cell Value_Cell(std::int32_t raw, double value, int decimals, char separator) {
    return {Fixed_Point_Text(raw, decimals, separator), value / Decimal_Scale(decimals), decimals};
}

// Frames count from 0 and places from 1, so frame 0 without a frequency is row 1, in the text and
// in the number alike.
Table_Cell Place_Cell(std::int64_t frame, std::int64_t frequency, char separator) {
    if (frequency > 0) {
        const Time_Steps steps(frequency);
        return {Frame_Place_Text(frame, frequency, separator), steps.Seconds(frame + 1),
                steps.Decimals()};
    }
    return {std::to_string(frame + 1), static_cast<double>(frame + 1), 0};
}

}  // namespace

Table_Line Statistics_Titles(Converter_State& texts, bool frequency) {
    const char* const place = frequency ? "Title_Time" : "MSG_Plot_Row";
    const char* const keys[] = {
        "Title_Plot_Channel", "Title_Stats_Least",    place, "Title_Stats_Greatest", place,
        "Title_Stats_Mean",   "Title_Stats_Deviation"};
    Table_Line titles;
    // The texts stay open for the whole loop, so each key is looked up between this call and the
    // closing one.
    Open_Language(texts);
    for (const char* key : keys) {
        titles.push_back(Text_Cell(Get_Text(texts, key)));
    }
    Close_Language(texts);
    return titles;
}

std::vector<Table_Line> Statistics_Lines(const Table_Line& titles,
                                         const std::vector<Channel_Statistics>& statistics,
                                         const std::vector<std::string>& captions,
                                         const Config_Records& records, std::int64_t frequency,
                                         char decimal_separator) {
    std::vector<Table_Line> lines{titles};
    for (const Channel_Statistics& channel : statistics) {
        const int decimals = Decimals_Of(records, channel.Channel);
        // This reference holds only until the next emplace_back, which may move the lines; each
        // pass takes a new one.
        Table_Line& line = lines.emplace_back();
        // A channel without a caption still gets an empty first cell, which keeps its values under
        // their titles.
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

}  // namespace converter
