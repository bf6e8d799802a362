#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "manager/core/Manager_Language.h"
#include "manager/core/Manager_Texts.h"

namespace manager {

struct Manager_State;

// What the language puts on the window: its font and the captions of its controls.
struct MNG_Window_Texts {
    std::string Caption;  // the window title, kept as MNG_Title
    std::string GroupBox_Application;
    std::string Label_App_Curr_Ver;
    std::string Label_App_Curr_Date;
    std::string Label_App_Set_Ver;
    std::string Label_App_Set_Date;
    std::string Button_App_Set;
    std::string Button_App_Run;
    std::string GroupBox_Recovery;
    std::string Button_Rec_Return;
    std::string Label_Rec_Name;         // read with the point shown in Label_Rec
    std::string CheckListBox_Rec_Name;  // the list of the point's files
    std::string Waiting;                // "%1" stands for the executable waited for
    std::string Close_Running;          // "%1" stands for the executable to be closed
    std::string Set_Done;               // after Set: "%1" the version installed, "%2" its date
    std::string Return_Done;  // after Return: "%1" the files returned, "%2" the new point's name
    std::string Files;        // a count of files: its plural forms (see common::Count_Text)
    std::string About;        // F1: what the manager does, "%1" its version
    // The window's font takes face, character set (low 8 bits) and style; size and colour stay.
    std::string Font_Name;
    std::uint8_t Font_Charset = 1;
    Font_Style_Set Font_Style;
    // Why the built-in texts and the standard font stand in: the settings or the language file
    // could not be read. Empty when the language was applied.
    std::string Problem;
};

// Reads the language and font of the application in slot 1, sets MNG_Title and gives the
// window's texts. A settings or language file that exists but cannot be read gives the
// built-in texts and the standard font, with the reason in Problem.
MNG_Window_Texts Apply_MNG_Language(Manager_State& state);

}  // namespace manager
