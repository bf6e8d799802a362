#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/settings/Converter_State.h"
#include "converter/view/Parameters_View.h"

namespace converter {

// What the main window (TForm_OSC) puts on its controls. The texts are bytes of the code page
// of Language_Charset, as the language file holds them; the window converts them for its font.
struct Main_Window_Texts {
    std::string Caption;  // "Form_OSC" and the program version
    std::string Menu_File;
    std::string Menu_Parameters;
    std::string Menu_Tools;
    std::string Menu_Language;
    std::string Menu_About;
    std::string Menu_File_Open;  // text of "Load"
    std::string Menu_File_Exit;
    std::string Menu_Tools_Convert;
    std::string Menu_Tools_Config;
    std::string Menu_Tools_Plot;  // and the button beside Convert
    std::string Label_GEN_File_Name;
    std::string Label_GEN_Line_Number;
    std::string Label_GEN_Launch_Excel;
    std::string Label_GEN_Table_Format;
    std::string Button_GEN_Deselect_All;
    std::string Button_GEN_Select_All;
    std::string Label_GEN_Config;
    std::string Button_GEN_Convert;
    std::string Button_GEN_Cancel;  // Convert's caption while a conversion runs
    // After a conversion: "%1" the table, "%2" rows, "%3" channels, "%4" seconds taken.
    std::string Status_Written;
    std::string Status_Cancelled;
    std::string Time_Left;  // "%1" seconds, beside the gauge's percentage
    std::string Button_GEN_Open_Table;
    std::string Button_GEN_Open_Folder;
    std::string Label_GEN_Time_Column;
    std::string Label_GEN_Output_Folder;
    std::string Beside_Recording;  // the output folder's box when none is chosen
    std::string Button_GEN_Output_Choose;
    std::string Button_GEN_Output_Beside;
    std::string Choose_Folder;  // after a table that its folder refused
    // After a table that only an office lock file holds: remove it and convert again? "%1" the
    // lock file and "%2" the reason when it cannot be removed.
    std::string Remove_Lock_File;
    // After a recording whose last frame is cut short: "%1" its samples, "%2" a frame's.
    std::string Cut_Frame;
    std::string Cannot_Remove_Lock_File;
    std::string No_Program;
    // Several recordings at once: the list's name; "%1" count and "%2" names in the recording box;
    // "%1" of "%2" converting "%3"; "%1" of "%2" converted in "%3" s; one outcome per recording
    // ("%1" recording, "%2" table or reason, "%3" rows); what Cancel does in a batch.
    std::string Label_GEN_Batch;
    std::string Batch_Recordings;
    std::string Batch_Progress;
    std::string Batch_Done;
    std::string Batch_Written;
    std::string Batch_Refused;
    std::string Batch_Skipped;
    std::string Batch_Stopping;
    Parameters_View Parameters;  // the Parameters menu and the check list
    int Language_Charset = 1;
    // Why the built-in texts stand in for the language's (its file could not be read); empty
    // when the language was applied.
    std::string Problem;
};

// The recording box and whether Convert can be pressed.
struct Recording_View {
    std::string Recording_Text;
    bool Convert_Enabled = false;
};

// After a configuration is chosen in its box: its parameters, and no recording until one is
// opened again.
struct Config_Change_View : Parameters_View {
    Recording_View Recording;
};

// The current language's character set, the window's texts in it, then the parameters
// (Show_Parameters). When the language file cannot be read, the built-in texts stand in and
// the reason is in Problem; the language keeps its name, so the choice is saved as made.
Main_Window_Texts Apply_Language(Converter_State& state);

// A click on the Language menu's item at index (of Language_List): that language becomes the
// current one, as Apply_Language applies it. An index outside the list throws
// std::out_of_range.
Main_Window_Texts Choose_Language(Converter_State& state, std::size_t index);

// A file exists at the remembered recording's path: Convert is enabled at start only then.
bool Recording_Exists(const Converter_State& state);
// The recording box at start: the recording's name when it exists, else empty.
Recording_View Show_Recording(const Converter_State& state);

// File, Open: the chosen recording becomes the current one. A relative path is taken in the
// working folder.
Recording_View Open_Recording(Converter_State& state, std::string_view full_path);

// The configuration box now reads box_text: that configuration (box_text + ".cfg") is loaded.
// Throws as Load_CFG does; the window then shows Show_Parameters and an empty Recording_View.
Config_Change_View Change_Config(Converter_State& state, std::string_view box_text);

// A click on the Parameters menu's item i: the parameter's mark is inverted and returned.
// An index outside the list throws std::out_of_range, as in Set_Parameter_Active.
bool Toggle_Parameter(Converter_State& state, std::size_t index);
// The check list's item i was checked or unchecked.
void Set_Parameter_Active(Converter_State& state, std::size_t index, bool checked);

// The window closes: the configuration's marks and the settings are saved. A failure of one
// does not stop the other; the messages of the platform::File_Error failures are returned, in
// that order, for the window to show before it closes.
std::vector<std::string> Close_Converter(Converter_State& state);

}  // namespace converter
