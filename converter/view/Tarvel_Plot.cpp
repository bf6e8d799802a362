/*
 * Prepares the plot window's labels and lanes, and formats the cursor readouts as single lines of
 * text. Plot_Texts loads the labels and adds one lane per parameter, and Shown_Lanes chooses lane
 * indexes from the settings or the ticks. Cursor_Readout and Difference_Readout take those indexes
 * to find both the lane's caption and its sample in a frame, so lanes and samples must share one
 * order. Both build their line through Add_Field.
 */
#include "converter/view/Tarvel_Plot.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "converter/core/Fixed_Point.h"
#include "converter/core/Tarvel_CFG.h"
#include "converter/core/Tarvel_LNG.h"
#include "converter/core/Time_Steps.h"

namespace converter {
namespace {

// Language_Texts fills only the members listed here; others keep their defaults.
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
    {&Plot_Window_Texts::Saved, "MSG_Plot_Saved"},
    {&Plot_Window_Texts::Cannot_Save, "MSG_Plot_Cannot_Save"},
    {&Plot_Window_Texts::No_Channels, "MSG_Plot_No_Channels"},
    {&Plot_Window_Texts::Cut_Frame, "MSG_Frame_Mismatch_Plot"},
};

// Seconds of frames frames as the time column prints them, with a sign when negative.
std::string Seconds_Text(std::int64_t frames, std::int64_t frequency, char separator) {
    // The sign is written by hand and the steps get a non-negative count. Write receives the count
    // plus 1, which matches the row numbers used elsewhere here, where frame 0 is row 1.
    const Time_Steps steps(frequency);
    // One character more than Max_Size leaves room for the minus sign.
    char text[Time_Steps::Max_Size + 1];
    char* end = text;
    if (frames < 0) {
        *end++ = '-';
        frames = -frames;
    }
    end = steps.Write(end, frames + 1, separator);
    return std::string(text, end);
}

void Add_Field(std::string& readout, std::string_view title, std::string_view value) {
    if (!readout.empty()) {
        readout += "   ";
    }
    readout += title;
    readout += ": ";
    readout += value;
}

// Returns a complete new object, so the caller's texts change only once the lookups have
// succeeded.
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

// Loads the labels before adding lanes, since the assignment in the lambda would discard lanes
// already there.
Plot_Window_Texts Plot_Texts(Converter_State& state) {
    Plot_Window_Texts texts;
    // The main window says why a language file cannot be read.
    Fill_With_Fallback(state, [&] { texts = Language_Texts(state); });
    const Parameters_View parameters = Show_Parameters(state);
    // Show_Parameters builds its items in the order of Config_Records, which is why one index
    // serves both.
    for (std::size_t i = 0; i < parameters.Items.size(); ++i) {
        texts.Lanes.push_back({parameters.Items[i].Caption, state.Config_Records[i].Prec,
                               parameters.Items[i].Checked});
    }
    return texts;
}

// With 3 lanes, remembered positions 2, 5 and 2 leave only index 1. The ticked lanes are used when
// the choice belongs to another configuration or no position fits.
std::vector<std::size_t> Shown_Lanes(const Settings_Class& settings,
                                     const std::vector<Plot_Lane>& lanes) {
    std::vector<std::size_t> shown;
    if (settings.Plot_Channels && settings.Plot_Channels->Configuration == settings.File_CFG_Name) {
        for (const std::size_t position : settings.Plot_Channels->Positions) {
            // Position 0 has to be refused before the subtraction, which would wrap round in an
            // unsigned type.
            if (position >= 1 && position <= lanes.size()) {
                shown.push_back(position - 1);
            }
        }
        // Sorting brings duplicates together, which unique needs in order to remove them.
        std::sort(shown.begin(), shown.end());
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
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

// Starts with the time, or with the row number when there is no frequency, and adds each shown
// lane the frame has a sample for.
std::string Cursor_Readout(const Plot_Window_Texts& texts, const std::vector<std::size_t>& shown,
                           std::int64_t frame_index, const std::vector<std::int16_t>& frame,
                           std::int64_t frequency, char separator) {
    std::string readout;
    if (frequency > 0) {
        Add_Field(readout, texts.Time_Title, Seconds_Text(frame_index, frequency, separator));
    } else {
        Add_Field(readout, texts.Row_Title, std::to_string(frame_index + 1));
    }
    for (const std::size_t lane : shown) {
        // Only the frame's length is tested, so callers must pass indexes that exist in
        // texts.Lanes.
        if (lane < frame.size()) {
            Add_Field(readout, texts.Lanes[lane].Caption,
                      Fixed_Point_Text(frame[lane], texts.Lanes[lane].Decimals, separator));
        }
    }
    return readout;
}

// Formats B minus A, so results are negative where B is earlier or lower. A lane missing from
// either frame is left out.
std::string Difference_Readout(const Plot_Window_Texts& texts,
                               const std::vector<std::size_t>& shown, std::int64_t a,
                               const std::vector<std::int16_t>& frame_a, std::int64_t b,
                               const std::vector<std::int16_t>& frame_b, std::int64_t frequency,
                               char separator) {
    std::string readout;
    if (frequency > 0) {
        Add_Field(readout, texts.Time_Title, Seconds_Text(b - a, frequency, separator));
    } else {
        // A distance between rows, so no 1 is added as it is for a single row.
        Add_Field(readout, texts.Row_Title, std::to_string(b - a));
    }
    for (const std::size_t lane : shown) {
        if (lane < frame_a.size() && lane < frame_b.size()) {
            // The 32-bit type holds the widest gap between two 16-bit samples, 65535.
            const std::int32_t difference = std::int32_t{frame_b[lane]} - frame_a[lane];
            Add_Field(readout, texts.Lanes[lane].Caption,
                      Fixed_Point_Text(difference, texts.Lanes[lane].Decimals, separator));
        }
    }
    // The prefix is joined last, because Add_Field would take a text already begun as an earlier
    // field and put its gap after it.
    return texts.Difference + " " + readout;
}

}  // namespace converter
