#include "manager/core/General_LNG.h"

#include "manager/core/Manager_State.h"

namespace manager {

MNG_Window_Texts Apply_MNG_Language(Manager_State& state) {
    auto& data = state.LNG_Data;
    const auto& first = state.App_Data[1];
    Load_LNG_Settings(data, first.Dir, first.Name, state.System_Language_Id);

    MNG_Window_Texts texts;
    texts.Font_Name = data.Font_Name;
    texts.Font_Charset = static_cast<std::uint8_t>(data.Font_Charset & 0xFF);
    texts.Font_Style = data.Font_Style;

    LNG_Tables tables;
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
    Close_LNG_Tables(tables);
    return texts;
}

}  // namespace manager
