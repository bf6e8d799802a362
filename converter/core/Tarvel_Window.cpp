/*
 * Carries out the main window's actions on the shared Converter_State and returns plain values for
 * the window to show. A language choice goes through Choose_Language to Apply_Language, which
 * gathers the captions and falls back to built-in texts if a file fails. Recording and
 * configuration choices are stored in the settings first, and the views are made from the result.
 * Failed saves at closing come back as messages.
 */
#include "converter/core/Tarvel_Window.h"

#include <string>

#include "converter/core/Tarvel.h"
#include "converter/core/Tarvel_Convert.h"
#include "converter/core/Tarvel_LNG.h"
#include "platform/File_Error.h"
#include "platform/Files.h"

namespace converter {

namespace {

Main_Window_Texts Language_Texts(Converter_State& state) {
    Main_Window_Texts texts;
    texts.Language_Charset = Apply_Language_Charset(state);

    // One open serves the whole batch, so the language file is not loaded again for each caption.
    // Nothing up to the close may call Get_Text_Once, which would empty the tables.
    Open_Language(state);
    auto text = [&](std::string_view key) { return Get_Text(state, key); };
    texts.Caption = text("Form_OSC") + " v " + std::string(Program_Version);
    texts.Menu_File = text("File");
    texts.Menu_Parameters = text("Parameters");
    texts.Menu_Tools = text("Tools");
    texts.Menu_Language = text("Language");
    texts.Menu_About = text("About");
    texts.Menu_File_Open = text("Load");
    texts.Menu_File_Exit = text("Exit");
    texts.Menu_Tools_Convert = text("Convert");
    texts.Menu_Tools_Config = text("Config");
    texts.Label_GEN_File_Name = text("Label_GEN_File_Name") + " OSC";
    texts.Label_GEN_Line_Number = text("CheckBox_GEN_Line_Number");
    texts.Label_GEN_Launch_Excel = text("Launch") + " Microsoft Office Excel";
    texts.Label_GEN_Table_Format = text("Label_GEN_Table_Format");
    texts.Button_GEN_Deselect_All = text("Button_GEN_Deselect_All");
    texts.Button_GEN_Select_All = text("Button_GEN_Select_All");
    texts.Label_GEN_Config = text("Label_GEN_Config");
    texts.Button_GEN_Convert = text("Convert");
    texts.Button_GEN_Cancel = text("Button_GEN_Cancel");
    // Marks such as %1 are handed on unfilled; a lookup does not replace them.
    texts.Status_Written = text("MSG_Written");
    texts.Status_Cancelled = text("MSG_Cancelled");
    texts.Time_Left = text("MSG_Time_Left");
    texts.Button_GEN_Open_Table = text("Button_GEN_Open_Table");
    texts.Button_GEN_Open_Folder = text("Button_GEN_Open_Folder");
    texts.Label_GEN_Time_Column = text("CheckBox_GEN_Time_Column");
    texts.Label_GEN_Output_Folder = text("Label_GEN_Output_Folder");
    texts.Beside_Recording = text("MSG_Beside_Recording");
    texts.Button_GEN_Output_Choose = text("Button_GEN_Output_Choose");
    texts.Button_GEN_Output_Beside = text("Button_GEN_Output_Beside");
    texts.Choose_Folder = text("MSG_Choose_Folder");
    texts.Label_GEN_Batch = text("Label_GEN_Batch");
    texts.Batch_Recordings = text("MSG_Batch_Recordings");
    texts.Batch_Progress = text("MSG_Batch_Progress");
    texts.Batch_Done = text("MSG_Batch_Done");
    texts.Batch_Written = text("MSG_Batch_Written");
    texts.Batch_Refused = text("MSG_Batch_Refused");
    texts.Batch_Skipped = text("MSG_Batch_Skipped");
    texts.Batch_Stopping = text("MSG_Batch_Stopping");
    Close_Language(state);

    // The parameter captions are texts of the language too.
    texts.Parameters = Show_Parameters(state);
    return texts;
}

}  // namespace

Main_Window_Texts Apply_Language(Converter_State& state) {
    try {
        return Language_Texts(state);
    } catch (const platform::File_Error& error) {
        // Has to come before the flag is set: with the flag on, Close_Language takes the language
        // for English and would leave the half-used tables loaded.
        Close_Language(state);
        state.Language.Built_In_Texts = true;
        // The second pass uses built-in texts. It runs outside the try block, so a File_Error
        // thrown here reaches the caller.
        Main_Window_Texts texts = Language_Texts(state);
        texts.Problem = error.what();
        return texts;
    }
}

Main_Window_Texts Choose_Language(Converter_State& state, std::size_t index) {
    // A bad index makes at() throw before anything in the state has changed.
    state.Settings.Language = state.Language.Language_List.at(index);
    // Clears the mark of an earlier failure, so that the newly chosen language's file is tried.
    state.Language.Built_In_Texts = false;
    return Apply_Language(state);
}

bool Recording_Exists(const Converter_State& state) {
    return platform::File_Exists(Recording_File_Path(state));
}

Recording_View Show_Recording(const Converter_State& state) {
    if (!Recording_Exists(state)) {
        return {};
    }
    return {state.Settings.File_OSC_Name, true};
}

Recording_View Open_Recording(Converter_State& state, std::string_view full_path) {
    std::string path(full_path);
    // A relative path is taken from the working folder, not from the process's current directory.
    if (!platform::Is_Absolute_Path(path)) {
        path = state.Working_Folder + platform::Path_Separator + path;
    }
    auto& split = state.Path_Split;
    split.Split_Path(path);
    state.Settings.File_OSC_Path = split.Split_Folder;
    state.Settings.File_OSC_Name = split.Split_Name;
    // For a path ending in a separator the folder is still stored and the old name cleared, but
    // nothing is remembered.
    if (!split.Split_Name.empty()) {
        Remember_Recording(state.Settings, path);
    }
    // A path ending in a separator names no recording to convert.
    return {state.Settings.File_OSC_Name, !state.Settings.File_OSC_Name.empty()};
}

Config_Change_View Change_Config(Converter_State& state, std::string_view box_text) {
    // The box text comes without its extension: "engine" selects "engine.cfg". The name is set
    // before Load_CFG, which is given nothing but the state.
    state.Settings.File_CFG_Name = std::string(box_text) + ".cfg";
    Config_Change_View view;
    // Fills just the Parameters_View part; the view's other members keep their defaults.
    static_cast<Parameters_View&>(view) = Load_CFG(state);
    return view;
}

bool Toggle_Parameter(Converter_State& state, std::size_t index) {
    auto& record = state.Config_Records.at(index);
    record.Active = !record.Active;
    return record.Active;
}

void Set_Parameter_Active(Converter_State& state, std::size_t index, bool checked) {
    state.Config_Records.at(index).Active = checked;
}

std::vector<std::string> Close_Converter(Converter_State& state) {
    std::vector<std::string> errors;
    try {
        Save_CFG(state);
    } catch (const platform::File_Error& error) {
        errors.emplace_back(error.what());
    }
    // A separate try block, so a failed configuration save does not keep the settings from being
    // saved. If both fail, the configuration's message comes first; an empty list means neither
    // save threw a File_Error.
    try {
        Save_Settings(state);
    } catch (const platform::File_Error& error) {
        errors.emplace_back(error.what());
    }
    return errors;
}

}  // namespace converter
