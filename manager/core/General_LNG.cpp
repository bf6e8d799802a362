/*
 * Fills the window's texts and the operations' messages in the chosen language. Apply_MNG_Language
 * loads the language settings first, because Language_Texts takes the font, the character set and
 * the language file from them. A file error on the way leads to a second pass in English, with the
 * error kept in Problem.
 */
#include "manager/core/General_LNG.h"

#include "manager/core/Manager_State.h"
#include "manager/core/Manager_Texts.h"
#include "platform/Code_Page.h"
#include "platform/File_Error.h"

namespace manager {
namespace {

MNG_Window_Texts Language_Texts(Manager_State& state) {
    auto& data = state.LNG_Data;
    MNG_Window_Texts texts;
    texts.Font_Name = data.Font_Name;
    // Only the low byte is kept: 204 stays 204, and 460 also becomes 204.
    texts.Font_Charset = static_cast<std::uint8_t>(data.Font_Charset & 0xFF);
    texts.Font_Style = data.Font_Style;

    LNG_Tables tables;
    // Opened once for the whole run of lookups; LNG_Text would otherwise open and close the
    // catalogue for each key.
    Open_LNG_Tables(data, tables);
    auto text = [&](std::string_view key) { return LNG_Text(data, tables, key); };
    state.MNG_Title = text("MNG_Manager");
    texts.Caption = state.MNG_Title;
    texts.GroupBox_Application = text("MNG_Application");
    texts.Label_App_Curr_Ver = text("MNG_Curr_Version");
    texts.Label_App_Curr_Date = text("MNG_Curr_Date");
    texts.Label_App_Set_Ver = text("MNG_Set_Version");
    texts.Label_App_Set_Date = text("MNG_Curr_Date");
    texts.Button_App_Set = text("MNG_Set");
    texts.Button_App_Run = text("MNG_Run");
    texts.GroupBox_Recovery = text("MNG_Recovery");
    texts.Button_Rec_Return = text("MNG_Return");
    texts.Label_Rec_Name = text("MNG_Point");
    texts.CheckListBox_Rec_Name = text("MNG_Point_Files");
    texts.Waiting = text("MNG_Waiting");
    texts.Close_Running = text("MNG_Close_Running");
    texts.Set_Done = text("MNG_Set_Done");
    texts.Return_Done = text("MNG_Return_Done");
    // The operations' messages, as UTF-8 like the file names they name.
    state.Texts.clear();
    const std::uint16_t code_page = platform::Code_Page_Of_Charset(texts.Font_Charset);
    for (const auto& [key, built_in] : MNG_Message_Texts) {
        // emplace does not replace an existing key, so the map must be emptied first or messages
        // of the former language would stay.
        state.Texts.emplace(key, platform::Code_Page_To_UTF8(text(key), code_page));
    }
    Close_LNG_Tables(tables);
    return texts;
}

}  // namespace

MNG_Window_Texts Apply_MNG_Language(Manager_State& state) {
    const auto& first = state.App_Data[1];
    try {
        Load_LNG_Settings(state.LNG_Data, first.Dir, first.Name, state.System_Language_Id);
        return Language_Texts(state);
    } catch (const platform::File_Error& error) {
        // The window opens all the same, in the built-in texts and the standard font.
        LNG_Data_record built_in;
        Detect_Language(built_in, state.System_Language_Id);
        // Set after Detect_Language, which may have put another name there. With "English",
        // LNG_Text takes its built-in path.
        built_in.Name = LNG_Types[0].Name;
        state.LNG_Data = built_in;
        MNG_Window_Texts texts = Language_Texts(state);
        texts.Problem = error.what();
        return texts;
    }
}

}  // namespace manager
