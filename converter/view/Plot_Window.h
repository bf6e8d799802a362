#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "converter/core/settings/Converter_State.h"

namespace converter {

// A channel as the plot shows it: its caption (name and unit) and its decimals.
struct Plot_Lane {
    std::string Caption;
    int Decimals = 0;
    bool Ticked = false;  // ticked in the main window
};

// What the plot window (TForm_Plot) puts on its controls, in the code page of Language_Charset.
struct Plot_Window_Texts {
    std::string Caption;  // "%1" the recording's name
    std::string Label_Channels;
    std::string Button_Home;
    std::string Button_Mark_A;
    std::string Button_Mark_B;
    std::string Button_Convert_Range;
    std::string Button_Save_Picture;
    std::string Button_Cancel;
    std::string Reading;     // while the summary is built
    std::string Time_Title;  // the time axis with a frequency
    std::string Row_Title;   // without one
    std::string Difference;  // before the fixed cursors' differences
    std::string Readout;     // the readout table's name
    std::string Channel_Column;
    std::string Value_Column;
    std::string Difference_Column;
    std::string Saved;        // "%1" the picture
    std::string Cannot_Save;  // "%1" the picture, "%2" the reason
    std::string No_Channels;
    std::string Cut_Frame;  // "%1" samples of the last frame, "%2" of a whole frame
    std::string Button_Statistics;
    std::string Statistics_Caption;  // "%1" the recording's name
    std::string Stats_Range;         // "%1" the first row, "%2" the last, "%3" the frames
    std::string Stats_Range_AB;      // the same, between the fixed cursors
    std::string Stats_Copy;
    std::string Stats_Save;
    std::string Stats_Close;
    std::string Button_XY;
    std::string XY_Caption;  // "%1" the recording's name
    std::string XY_X;
    std::string XY_Y;
    std::string XY_Z;
    std::string XY_Divided_By;
    std::string XY_Frame_Count;  // Z's first choice: none
    std::string XY_None;         // the divisor's first choice
    std::string XY_X_Edges;
    std::string XY_Y_Edges;
    std::string XY_Save_Map;
    std::string XY_Bad_Edges;
    std::string XY_Map;         // the map table's name
    std::string Map_Frames;     // the frames' grid's corner
    std::string Map_Too_Large;  // a cell whose ratio is too large to have a mean
    // Under a range's statistics or map: "%1" samples of the last frame, "%2" of a whole frame.
    std::string Cut_Frame_Left_Out;
    std::string Mean;  // before Z's caption
    std::string Button_Compare;
    std::string Button_Align;
    std::string Second_Column;
    std::string Second_Difference_Column;
    std::string Compared;          // "%1" the second recording's name, "%2" its shift in frames
    std::string Second_Label;      // before the second's value, for a screen reader
    std::vector<Plot_Lane> Lanes;  // every channel of the configuration, in frame order
    int Language_Charset = 1;
};

// The plot window's texts in the current language, and the configuration's channels.
Plot_Window_Texts Plot_Texts(Converter_State& state);

// Every channel's caption, in frame order (the texts' code page).
std::vector<std::string> Lane_Captions(const Plot_Window_Texts& texts);

// The channels a plot shows first, in frame order: those remembered for the configuration
// (positions from 1) that it has, else (none of them) the ticked ones.
std::vector<std::size_t> Shown_Lanes(const Settings_Class& settings,
                                     const std::vector<Plot_Lane>& lanes);

// A frame the readout reads: its index and its samples.
struct Readout_Frame {
    std::int64_t Index = 0;
    std::vector<std::int16_t> Samples;
};

// A line of the readout table: the time (or row) or a shown lane, its value at the cursor
// (empty without one) and B minus A (empty unless both are fixed).
struct Readout_Row {
    std::string Title;
    std::string Value;
    std::string Difference;
    std::string Second;             // the second recording's, at the cursor
    std::string Second_Difference;  // the second's less the first's
};

// The readout table: the time as the table's time column prints it (the row's number without a
// frequency), then each shown lane's value as its cell; with a second recording's frame under
// the cursor (its own time on the time's line), its values and theirs less the first's.
std::vector<Readout_Row> Readout_Rows(const Plot_Window_Texts& texts,
                                      const std::vector<std::size_t>& shown,
                                      const std::optional<Readout_Frame>& cursor,
                                      const std::optional<Readout_Frame>& a,
                                      const std::optional<Readout_Frame>& b, std::int64_t frequency,
                                      char separator,
                                      const std::optional<Readout_Frame>& second = std::nullopt);

// What the statistics sum up: rows first_row to last_row (from 1), between the fixed cursors or
// the part on view.
std::string Statistics_Range_Text(const Plot_Window_Texts& texts, std::int64_t first_row,
                                  std::int64_t last_row, bool between_marks);

// The table as lines for a screen reader: "title: value   B - A: difference".
std::string Readout_Text(const Plot_Window_Texts& texts, const std::vector<Readout_Row>& rows);

}  // namespace converter
