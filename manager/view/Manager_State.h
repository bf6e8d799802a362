#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "manager/core/Manager_Language.h"
#include "manager/core/Manager_Messages.h"
#include "manager/core/Manager_Records.h"
#include "manager/core/Suite.h"

namespace manager {

struct Check_Item {
    std::string Text;
    bool Checked = false;
};

// What the window shows of the selected slot; the operations change it and the window puts it
// on its controls. The window writes the boxes' texts and the check marks before it calls the
// operation that reads them.
struct App_Panel_View {
    std::string Caption;
    bool Panel_APP_Visible = false;      // else the general page
    std::uint8_t Pressed_Button = 0;     // slot of the pressed application button, 0 for none
    std::vector<std::string> Ver_Items;  // ComboBox_App_Set_Ver
    std::string Ver_Text;
    std::vector<std::string> Date_Items;  // ComboBox_App_Set_Date
    std::string Date_Text;
    // The archived version chosen in the two boxes, for Set; empty until one is chosen. The
    // slot's record keeps the installed version whatever is chosen.
    std::string Chosen_Ver;
    std::string Chosen_Date;
    bool App_Set_Enabled = false;  // Button_App_Set: the boxes name an archived version
    std::string Curr_Ver_Caption;  // Label_App_Curr_Ver_Data
    std::string Curr_Date_Caption;
    bool Rec_Return_Enabled = false;  // Button_Rec_Return
    std::string Label_Rec_Caption;
    std::vector<std::string> Rec_Items;  // ListBox_Rec: the recovery points
    // Counts the refills of ListBox_Rec by Show_App: each one leaves no point chosen.
    std::uint32_t Rec_Items_Filled = 0;
    std::vector<Check_Item> Point_File_Items;  // CheckListBox_Rec: the files of a point
};

// What the manager's window keeps for one run of the program: the suite as the start found it,
// and what the window shows of it.
struct Manager_State : Started_Suite {
    std::vector<App_History_Record> Point_Files;
    std::int32_t Point_Files_Count = 0;
    std::int32_t Point_Select = 0;
    std::array<bool, Slot_Count> App_Buttons{};  // a slot has a button in the button row
    LNG_Data_record LNG_Data;
    std::string MNG_Title = "Manager";
    App_Panel_View View;
    std::uint32_t System_Language_Id = 0x0409;
    // The operations' messages in the window's language, to word their problems.
    Message_Texts Texts;
};

}  // namespace manager
