/*
 * Carries out the main window's actions on the shared Converter_State and returns views of what to
 * show. The language's texts are filled through a table that pairs members with keys, and built-in
 * texts stand in when the language file cannot be read. Opening a recording, choosing a
 * configuration and marking parameters change the state at once. Close_Converter then saves the
 * marks and the settings when the window closes.
 */
#include "converter/view/Main_Window.h"

#include <string>
#include <string_view>
#include <utility>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/language/Language_Texts.h"
#include "converter/core/settings/Settings_File.h"
#include "platform/File_Error.h"
#include "platform/Files.h"

namespace converter {

namespace {

// Which text of the language each of the window's texts is.
const std::pair<std::string Main_Window_Texts::*, std::string_view> Window_Text_Keys[] = {
    {&Main_Window_Texts::Caption, "Form_OSC"},
    {&Main_Window_Texts::Menu_File, "File"},
    {&Main_Window_Texts::Menu_Parameters, "Parameters"},
    {&Main_Window_Texts::Menu_Tools, "Tools"},
    {&Main_Window_Texts::Menu_Language, "Language"},
    {&Main_Window_Texts::Menu_About, "About"},
    {&Main_Window_Texts::Menu_File_Open, "Load"},
    {&Main_Window_Texts::Menu_File_Exit, "Exit"},
    {&Main_Window_Texts::Menu_Tools_Convert, "Convert"},
    {&Main_Window_Texts::Menu_Tools_Config, "Config"},
    {&Main_Window_Texts::Menu_Tools_Plot, "Plot"},
    {&Main_Window_Texts::Label_GEN_File_Name, "Label_GEN_File_Name"},
    {&Main_Window_Texts::Label_GEN_Line_Number, "CheckBox_GEN_Line_Number"},
    {&Main_Window_Texts::Label_GEN_Launch_Excel, "Launch"},
    {&Main_Window_Texts::Label_GEN_Table_Format, "Label_GEN_Table_Format"},
    {&Main_Window_Texts::Button_GEN_Deselect_All, "Button_GEN_Deselect_All"},
    {&Main_Window_Texts::Button_GEN_Select_All, "Button_GEN_Select_All"},
    {&Main_Window_Texts::Label_GEN_Config, "Label_GEN_Config"},
    {&Main_Window_Texts::Button_GEN_Convert, "Convert"},
    {&Main_Window_Texts::Button_GEN_Cancel, "Button_GEN_Cancel"},
    {&Main_Window_Texts::Status_Written, "MSG_Written"},
    {&Main_Window_Texts::Status_Cancelled, "MSG_Cancelled"},
    {&Main_Window_Texts::Time_Left, "MSG_Time_Left"},
    {&Main_Window_Texts::Button_GEN_Open_Table, "Button_GEN_Open_Table"},
    {&Main_Window_Texts::Button_GEN_Open_Folder, "Button_GEN_Open_Folder"},
    {&Main_Window_Texts::Label_GEN_Time_Column, "CheckBox_GEN_Time_Column"},
    {&Main_Window_Texts::Label_GEN_Output_Folder, "Label_GEN_Output_Folder"},
    {&Main_Window_Texts::Beside_Recording, "MSG_Beside_Recording"},
    {&Main_Window_Texts::Button_GEN_Output_Choose, "Button_GEN_Output_Choose"},
    {&Main_Window_Texts::Button_GEN_Output_Beside, "Button_GEN_Output_Beside"},
    {&Main_Window_Texts::Choose_Folder, "MSG_Choose_Folder"},
    {&Main_Window_Texts::Remove_Lock_File, "MSG_Remove_Lock_File"},
    {&Main_Window_Texts::Cut_Frame, "MSG_Frame_Mismatch_Short"},
    {&Main_Window_Texts::Cannot_Remove_Lock_File, "MSG_Cannot_Remove_Lock_File"},
    {&Main_Window_Texts::No_Program, "MSG_No_Program"},
    {&Main_Window_Texts::Label_GEN_Batch, "Label_GEN_Batch"},
    {&Main_Window_Texts::Batch_Recordings, "MSG_Batch_Recordings"},
    {&Main_Window_Texts::Batch_Progress, "MSG_Batch_Progress"},
    {&Main_Window_Texts::Batch_Done, "MSG_Batch_Done"},
    {&Main_Window_Texts::Batch_Written, "MSG_Batch_Written"},
    {&Main_Window_Texts::Batch_Refused, "MSG_Batch_Refused"},
    {&Main_Window_Texts::Batch_Skipped, "MSG_Batch_Skipped"},
    {&Main_Window_Texts::Batch_Stopping, "MSG_Batch_Stopping"},
};

// Fills the texts by walking Window_Text_Keys, so a new text needs a member and a row there; a
// member without a row stays empty unless it is set separately, as the charset and parameters are.
// One key may serve several members: "Convert" words both the menu item and the button.
Main_Window_Texts Language_Texts(Converter_State& state) {
    Main_Window_Texts texts;
    texts.Language_Charset = Apply_Language_Charset(state);

    Open_Language(state);
    for (const auto& [field, key] : Window_Text_Keys) {
        texts.*field = Get_Text(state, key);
    }
    // The fixed endings are added after the loop, because the loop assigns the members and would
    // wipe out anything added earlier.
    texts.Caption += " v " + std::string(Program_Version);
    texts.Label_GEN_File_Name += " OSC";
    texts.Label_GEN_Launch_Excel += " Microsoft Office Excel";
    Close_Language(state);

    // The parameter captions are texts of the language too.
    texts.Parameters = Show_Parameters(state);
    return texts;
}

}  // namespace

Main_Window_Texts Apply_Language(Converter_State& state) {
    Main_Window_Texts texts;
    // The callback assigns the whole structure, so running it again replaces the texts instead of
    // mixing two sets.
    const std::string problem = Fill_With_Fallback(state, [&] { texts = Language_Texts(state); });
    // Set last, since the assignment in the callback also overwrites Problem.
    texts.Problem = problem;
    return texts;
}

Main_Window_Texts Choose_Language(Converter_State& state, std::size_t index) {
    // at() throws before anything is assigned, so a bad index leaves the current language and its
    // texts as they were.
    state.Settings.Language = state.Language.Language_List.at(index);
    // Cleared before the language is applied, so that an earlier fallback to the built-in texts is
    // not carried over to the new choice.
    state.Language.Built_In_Texts = false;
    return Apply_Language(state);
}

bool Recording_Exists(const Converter_State& state) {
    return platform::File_Exists(Recording_File_Path(state));
}

Recording_View Show_Recording(const Converter_State& state) {
    if (!Recording_Exists(state)) {
        // The default view has an empty text and Convert disabled.
        return {};
    }
    return {state.Settings.File_OSC_Name, true};
}

// Makes the chosen path current in the settings and returns the box's view. Unlike Show_Recording,
// it enables Convert by the name alone; whether the file exists decides only if the path is
// remembered.
Recording_View Open_Recording(Converter_State& state, std::string_view full_path) {
    std::string path(full_path);
    if (!platform::Is_Absolute_Path(path)) {
        // Joined before the split, so the stored folder, the existence test and the recent list
        // all rest on the same full path. "run.osc" becomes the working folder, a separator and
        // "run.osc".
        path = state.Working_Folder + platform::Path_Separator + path;
    }
    auto& split = state.Path_Split;
    split.Split_Path(path);
    // Folder and name are stored apart. They are set even when the file is missing, so the
    // previous recording is no longer the current one.
    state.Settings.File_OSC_Path = split.Split_Folder;
    state.Settings.File_OSC_Name = split.Split_Name;
    // Only a recording that is there joins the recent list.
    if (!split.Split_Name.empty() && platform::File_Exists(path)) {
        Remember_Recording(state.Settings, path);
    }
    // A path ending in a separator names no recording to convert.
    return {state.Settings.File_OSC_Name, !state.Settings.File_OSC_Name.empty()};
}

Config_Change_View Change_Config(Converter_State& state, std::string_view box_text) {
    // The box holds the name without its ending: "engine" selects "engine.cfg". The name is set
    // before loading and stays set if Load_CFG throws.
    state.Settings.File_CFG_Name = std::string(box_text) + ".cfg";
    Config_Change_View view;
    Load_CFG(state);
    // The cast assigns only the inherited parameters part. Recording keeps its defaults, which
    // empty the box and disable Convert until a recording is opened.
    static_cast<Parameters_View&>(view) = Show_Parameters(state);
    return view;
}

bool Toggle_Parameter(Converter_State& state, std::size_t index) {
    // Taken by reference, so the inversion reaches the shared list that Close_Converter saves. Two
    // calls with the same index restore the mark.
    auto& record = state.Config_Records.at(index);
    record.Active = !record.Active;
    return record.Active;
}

void Set_Parameter_Active(Converter_State& state, std::size_t index, bool checked) {
    // Sets the mark instead of inverting it, so a repeated notice with the same value changes
    // nothing.
    state.Config_Records.at(index).Active = checked;
}

std::vector<std::string> Close_Converter(Converter_State& state) {
    std::vector<std::string> errors;
    // The two saves have separate try blocks, so a platform::File_Error in this one still lets the
    // settings be saved. Exceptions of other types are not collected and leave the function at
    // once.
    try {
        Save_CFG(state);
    } catch (const platform::File_Error& error) {
        // The message is copied into the list, as the error object does not outlive its handler.
        // If both saves fail, the configuration's message comes first.
        errors.emplace_back(error.what());
    }
    try {
        Save_Settings(state);
    } catch (const platform::File_Error& error) {
        errors.emplace_back(error.what());
    }
    return errors;
}

}  // namespace converter
