/*
 * Turns the language settings of the first application into the window's texts and the operations'
 * messages. Apply_MNG_Language loads the settings into LNG_Data, and Language_Texts looks up each
 * key through the opened tables. The window's texts are returned as the language's own bytes,
 * while the messages are stored in the state as UTF-8. A File_Error on the way leads to a second
 * pass with a fresh record.
 */
#include "manager/view/Manager_Window_Texts.h"

#include <string_view>
#include <utility>

#include "manager/view/Manager_State.h"
#include "manager/core/Manager_Texts.h"
#include "platform/Code_Page.h"
#include "platform/File_Error.h"

namespace manager {
namespace {

// Which text of the language each of the window's texts is.
const std::pair<std::string MNG_Window_Texts::*, std::string_view> Window_Text_Keys[] = {
    {&MNG_Window_Texts::Caption, "MNG_Manager"},
    {&MNG_Window_Texts::GroupBox_Application, "MNG_Application"},
    {&MNG_Window_Texts::Label_App_Curr_Ver, "MNG_Curr_Version"},
    {&MNG_Window_Texts::Label_App_Curr_Date, "MNG_Curr_Date"},
    {&MNG_Window_Texts::Label_App_Set_Ver, "MNG_Set_Version"},
    {&MNG_Window_Texts::Label_App_Set_Date, "MNG_Curr_Date"},
    {&MNG_Window_Texts::Button_App_Set, "MNG_Set"},
    {&MNG_Window_Texts::Button_App_Run, "MNG_Run"},
    {&MNG_Window_Texts::GroupBox_Recovery, "MNG_Recovery"},
    {&MNG_Window_Texts::Button_Rec_Return, "MNG_Return"},
    {&MNG_Window_Texts::Label_Rec_Name, "MNG_Point"},
    {&MNG_Window_Texts::CheckListBox_Rec_Name, "MNG_Point_Files"},
    {&MNG_Window_Texts::Waiting, "MNG_Waiting"},
    {&MNG_Window_Texts::Close_Running, "MNG_Close_Running"},
    {&MNG_Window_Texts::Set_Done, "MNG_Set_Done"},
    {&MNG_Window_Texts::Return_Done, "MNG_Return_Done"},
    {&MNG_Window_Texts::Files, "MNG_Files"},
    {&MNG_Window_Texts::About, "MNG_About"},
};

MNG_Window_Texts Language_Texts(Manager_State& state) {
    auto& data = state.LNG_Data;
    MNG_Window_Texts texts;
    texts.Font_Name = data.Font_Name;
    texts.Font_Charset = static_cast<std::uint8_t>(data.Font_Charset & 0xFF);
    texts.Font_Style = data.Font_Style;

    LNG_Tables tables;
    Open_LNG_Tables(data, tables);
    auto text = [&](std::string_view key) { return LNG_Text(data, tables, key); };
    // Each field is reached through its member pointer, so a new text needs a field and a row in
    // Window_Text_Keys.
    for (const auto& [field, key] : Window_Text_Keys) {
        texts.*field = text(key);
    }
    state.MNG_Title = texts.Caption;
    // The operations' messages, as UTF-8 like the file names they name.
    state.Texts.clear();
    // The language's character set decides how its bytes are read: 204 gives code page 1251.
    const std::uint16_t code_page = platform::Code_Page_Of_Charset(texts.Font_Charset);
    for (const auto& [key, built_in] : MNG_Message_Texts) {
        // emplace keeps a key that is already there, so without the clearing above the messages of
        // an earlier language would stay.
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
        // Inside the try as well, so a File_Error while the tables are read falls back just like
        // one from the settings.
        return Language_Texts(state);
    } catch (const platform::File_Error& error) {
        // The window opens all the same, in the built-in texts and the standard font.
        LNG_Data_record built_in;
        Detect_Language(built_in, state.System_Language_Id);
        // Set after Detect_Language, so it replaces any name that call may have put there.
        built_in.Name = LNG_Types[0].Name;
        state.LNG_Data = built_in;
        // Runs the whole lookup again, which also overwrites MNG_Title and messages a failed first
        // pass may have set.
        MNG_Window_Texts texts = Language_Texts(state);
        texts.Problem = error.what();
        return texts;
    }
}

}  // namespace manager
