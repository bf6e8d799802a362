/*
 * Prepares what the plot window shows as text: its labels, its lanes and the readout under the
 * cursors. Plot_Texts fetches the labels in the current language and then appends a lane for each
 * channel caption. A lane's index is the key the rest relies on: Shown_Lanes returns such indexes,
 * and Readout_Rows uses them both for the lane's caption and decimals and for the sample inside a
 * frame. Readout_Text then flattens those rows into lines, so the table and the spoken text come
 * from the same values.
 */
#include "converter/view/Plot_Window.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/language/Language_Texts.h"
#include "converter/core/table/Fixed_Point.h"
#include "converter/core/table/Time_Steps.h"
#include "text/Problem.h"

namespace converter {
namespace {

// Ties a member of the texts to its key in the language file. Language_Texts fills only the
// members listed here, so a new string member stays empty until it gets a row.
const std::pair<std::string Plot_Window_Texts::*, std::string_view> Plot_Text_Keys[] = {
    {&Plot_Window_Texts::Caption, "Form_Plot"},
    {&Plot_Window_Texts::Label_Channels, "Label_Plot_Channels"},
    {&Plot_Window_Texts::Button_Home, "Button_Plot_Home"},
    {&Plot_Window_Texts::Button_Mark_A, "Button_Plot_Mark_A"},
    {&Plot_Window_Texts::Button_Mark_B, "Button_Plot_Mark_B"},
    {&Plot_Window_Texts::Button_Convert_Range, "Button_Plot_Convert_Range"},
    {&Plot_Window_Texts::Button_Save_Picture, "Button_Plot_Save_Picture"},
    {&Plot_Window_Texts::Button_Cancel, "Button_GEN_Cancel"},
    {&Plot_Window_Texts::Reading, "MSG_Plot_Reading"},
    {&Plot_Window_Texts::Time_Title, "Title_Time"},
    {&Plot_Window_Texts::Row_Title, "MSG_Plot_Row"},
    {&Plot_Window_Texts::Difference, "MSG_Plot_Difference"},
    {&Plot_Window_Texts::Readout, "Label_Plot_Readout"},
    {&Plot_Window_Texts::Channel_Column, "Title_Plot_Channel"},
    {&Plot_Window_Texts::Value_Column, "Title_Plot_Value"},
    {&Plot_Window_Texts::Difference_Column, "Title_Plot_Difference"},
    {&Plot_Window_Texts::Saved, "MSG_Plot_Saved"},
    {&Plot_Window_Texts::Cannot_Save, "MSG_Plot_Cannot_Save"},
    {&Plot_Window_Texts::No_Channels, "MSG_Plot_No_Channels"},
    {&Plot_Window_Texts::Cut_Frame, "MSG_Frame_Mismatch_Plot"},
    {&Plot_Window_Texts::Button_Statistics, "Button_Plot_Statistics"},
    {&Plot_Window_Texts::Statistics_Caption, "Form_Statistics"},
    {&Plot_Window_Texts::Stats_Range, "MSG_Stats_Range"},
    {&Plot_Window_Texts::Stats_Range_AB, "MSG_Stats_Range_AB"},
    {&Plot_Window_Texts::Stats_Copy, "Button_Stats_Copy"},
    {&Plot_Window_Texts::Stats_Save, "Button_Stats_Save"},
    {&Plot_Window_Texts::Stats_Close, "Button_Stats_Close"},
    {&Plot_Window_Texts::Button_XY, "Button_Plot_XY"},
    {&Plot_Window_Texts::XY_Caption, "Form_XY"},
    {&Plot_Window_Texts::XY_X, "Label_XY_X"},
    {&Plot_Window_Texts::XY_Y, "Label_XY_Y"},
    {&Plot_Window_Texts::XY_Z, "Label_XY_Z"},
    {&Plot_Window_Texts::XY_Divided_By, "Label_XY_Divided_By"},
    {&Plot_Window_Texts::XY_Frame_Count, "MSG_XY_Frame_Count"},
    {&Plot_Window_Texts::XY_None, "MSG_XY_None"},
    {&Plot_Window_Texts::XY_X_Edges, "Label_XY_X_Edges"},
    {&Plot_Window_Texts::XY_Y_Edges, "Label_XY_Y_Edges"},
    {&Plot_Window_Texts::XY_Save_Map, "Button_XY_Save_Map"},
    {&Plot_Window_Texts::XY_Bad_Edges, "MSG_XY_Bad_Edges"},
    {&Plot_Window_Texts::XY_Map, "Label_XY_Map"},
    {&Plot_Window_Texts::Map_Frames, "Title_Map_Frames"},
    {&Plot_Window_Texts::Map_Too_Large, "MSG_Map_Too_Large"},
    {&Plot_Window_Texts::Cut_Frame_Left_Out, "MSG_Frame_Mismatch_Left_Out"},
    {&Plot_Window_Texts::Mean, "Title_Stats_Mean"},
    {&Plot_Window_Texts::Button_Compare, "Button_Plot_Compare"},
    {&Plot_Window_Texts::Button_Align, "Button_Plot_Align"},
    {&Plot_Window_Texts::Second_Column, "Title_Plot_Second"},
    {&Plot_Window_Texts::Second_Difference_Column, "Title_Plot_Second_Difference"},
    {&Plot_Window_Texts::Compared, "MSG_Plot_Compared"},
    {&Plot_Window_Texts::Second_Label, "MSG_Plot_Second"},
};

// Builds the texts in a local object and returns them whole, so an exception on the way leaves the
// caller's object as it was. The lookups have to stay between Open_Language and Close_Language.
Plot_Window_Texts Language_Texts(Converter_State& state) {
    Plot_Window_Texts texts;
    texts.Language_Charset = Apply_Language_Charset(state);
    Open_Language(state);
    for (const auto& [field, key] : Plot_Text_Keys) {
        texts.*field = Get_Text(state, key);
    }
    Close_Language(state);
    return texts;
}

}  // namespace

// The lanes are appended after the labels are loaded, because the assignment in the lambda
// replaces the whole object, Lanes included.
Plot_Window_Texts Plot_Texts(Converter_State& state) {
    Plot_Window_Texts texts;
    // The main window says why a language file cannot be read.
    Fill_With_Fallback(state, [&] { texts = Language_Texts(state); });
    std::vector<std::string> captions = Channel_Captions(state, state.Config_Records);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const Config_Record& record = state.Config_Records[i];
        // The caption, decimals and mark share index i, so the lanes keep the order of
        // Config_Records. Reordering them here would pair captions with the wrong samples in the
        // readout.
        texts.Lanes.push_back({std::move(captions[i]), record.Prec, record.Active});
    }
    return texts;
}

// Copies the captions without skipping a lane, so an index into the result is also a lane index.
std::vector<std::string> Lane_Captions(const Plot_Window_Texts& texts) {
    std::vector<std::string> captions;
    for (const Plot_Lane& lane : texts.Lanes) {
        captions.push_back(lane.Caption);
    }
    return captions;
}

// Turns remembered positions, counted from 1, into lane indexes, counted from 0. With 4 lanes,
// positions 3, 1, 3 and 9 become 2, 0 and 2, as 9 is dropped, and then 0 and 2 after sorting and
// removing the duplicate. The result is empty when no position fits and no lane is ticked.
std::vector<std::size_t> Shown_Lanes(const Settings_Class& settings,
                                     const std::vector<Plot_Lane>& lanes) {
    std::vector<std::size_t> shown;
    // Positions mean something only for the configuration they were stored with, so another
    // configuration's choice is ignored.
    if (settings.Plot_Channels && settings.Plot_Channels->Configuration == settings.File_CFG_Name) {
        for (const std::size_t position : settings.Plot_Channels->Positions) {
            // The lower bound matters as much as the upper one: position 0 minus 1 would wrap
            // round to a huge unsigned index.
            if (position >= 1 && position <= lanes.size()) {
                shown.push_back(position - 1);
            }
        }
        // unique removes only neighbouring duplicates, so the sort has to come first; it also puts
        // the lanes in frame order.
        std::sort(shown.begin(), shown.end());
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        // When no remembered position fits, shown is still empty here and the ticked lanes are
        // collected into it below.
        if (!shown.empty()) {
            return shown;
        }
    }
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (lanes[i].Ticked) {
            shown.push_back(i);
        }
    }
    return shown;
}

// Puts the time or row line first and then one line per shown lane. A cell stays an empty string
// when the frame it needs is absent or too short to hold the lane, and Readout_Text relies on that
// to decide what to leave out.
std::vector<Readout_Row> Readout_Rows(const Plot_Window_Texts& texts,
                                      const std::vector<std::size_t>& shown,
                                      const std::optional<Readout_Frame>& cursor,
                                      const std::optional<Readout_Frame>& a,
                                      const std::optional<Readout_Frame>& b, std::int64_t frequency,
                                      char separator, const std::optional<Readout_Frame>& second) {
    const bool both = a && b;
    std::vector<Readout_Row> rows;
    // This reference points into rows, and a later emplace_back may move the elements, so the
    // first line must be finished before the lanes are added.
    Readout_Row& time = rows.emplace_back();
    if (frequency > 0) {
        time.Title = texts.Time_Title;
        if (cursor) {
            time.Value = Span_Seconds_Text(cursor->Index, frequency, separator);
        }
        if (both) {
            // The sign is kept: the difference is negative when B stands before A.
            time.Difference = Span_Seconds_Text(b->Index - a->Index, frequency, separator);
        }
        if (second) {
            time.Second = Span_Seconds_Text(second->Index, frequency, separator);
        }
    } else {
        time.Title = texts.Row_Title;
        if (cursor) {
            // Rows count from 1 and frames from 0, so frame 0 is row 1. The difference below needs
            // no such step: frames 4 and 9 are rows 5 and 10, and both pairs are 5 apart.
            time.Value = std::to_string(cursor->Index + 1);
        }
        if (both) {
            time.Difference = std::to_string(b->Index - a->Index);
        }
        if (second) {
            time.Second = std::to_string(second->Index + 1);
        }
    }
    for (const std::size_t lane : shown) {
        // An index beyond the known lanes has neither caption nor decimals, so it gets no line.
        if (lane >= texts.Lanes.size()) {
            continue;
        }
        const int decimals = texts.Lanes[lane].Decimals;
        Readout_Row& row = rows.emplace_back();
        row.Title = texts.Lanes[lane].Caption;
        if (cursor && lane < cursor->Samples.size()) {
            row.Value = Fixed_Point_Text(cursor->Samples[lane], decimals, separator);
        }
        if (both && lane < a->Samples.size() && lane < b->Samples.size()) {
            // Two 16-bit samples can differ by up to 65535 (32767 less -32768), which needs the
            // wider type. Subtracting the raw values before formatting keeps the difference exact.
            const std::int32_t difference = std::int32_t{b->Samples[lane]} - a->Samples[lane];
            row.Difference = Fixed_Point_Text(difference, decimals, separator);
        }
        if (second && lane < second->Samples.size()) {
            row.Second = Fixed_Point_Text(second->Samples[lane], decimals, separator);
            // The comparison needs both recordings at the cursor; without a first value only the
            // second's own value is shown.
            if (cursor && lane < cursor->Samples.size()) {
                const std::int32_t difference =
                    std::int32_t{second->Samples[lane]} - cursor->Samples[lane];
                row.Second_Difference = Fixed_Point_Text(difference, decimals, separator);
            }
        }
    }
    return rows;
}

// Picks the wording by key and hands it the first row, the last row and the number of frames. Both
// rows belong to the range, hence the added 1: rows 11 to 20 are 10 frames.
std::string Statistics_Range_Text(const Plot_Window_Texts& texts, std::int64_t first_row,
                                  std::int64_t last_row, bool between_marks) {
    return text::Worded(text::Problem(between_marks ? "AB" : "view",
                                      {std::to_string(first_row), std::to_string(last_row),
                                       std::to_string(last_row - first_row + 1)}),
                        [&](std::string_view key) {
                            return key == "AB" ? texts.Stats_Range_AB : texts.Stats_Range;
                        });
}

// Writes one line per row that has something to say, such as "Speed: 12.5   B - A: 0.5" when
// Difference holds "B - A".
std::string Readout_Text(const Plot_Window_Texts& texts, const std::vector<Readout_Row>& rows) {
    std::string text;
    for (const Readout_Row& row : rows) {
        // Second_Difference needs no test here, since Readout_Rows sets it only together with
        // Second.
        if (row.Value.empty() && row.Difference.empty() && row.Second.empty()) {
            continue;
        }
        // The break goes before each line but the first, so the text has no trailing newline.
        if (!text.empty()) {
            text += '\n';
        }
        text += row.Title;
        text += ':';
        if (!row.Value.empty()) {
            text += ' ';
            text += row.Value;
        }
        if (!row.Difference.empty()) {
            // Three spaces set the difference apart from a value; directly after the title's colon
            // one is enough.
            text += row.Value.empty() ? " " : "   ";
            text += texts.Difference;
            text += ' ';
            text += row.Difference;
        }
        if (!row.Second.empty()) {
            text += "   ";
            text += texts.Second_Label;
            text += ' ';
            text += row.Second;
            if (!row.Second_Difference.empty()) {
                text += " (";
                text += texts.Second_Difference_Column;
                text += ' ';
                text += row.Second_Difference;
                text += ')';
            }
        }
    }
    return text;
}

}  // namespace converter
