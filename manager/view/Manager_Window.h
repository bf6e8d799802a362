#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "manager/view/Manager_State.h"
#include "manager/view/Manager_Window_Texts.h"

namespace manager {

struct App_Button {
    std::uint8_t Slot = 0;
    int Left = 0;
    int Width = 0;
    std::string Caption;
};
inline constexpr int Button_Row_Width = 661;

// One button per installed slot when more than one is installed, packed from the left.
std::vector<App_Button> Build_App_Buttons(Manager_State& state);

struct Shown_Window {
    MNG_Window_Texts Texts;
    std::vector<App_Button> Buttons;
};

// The showing of the window: nothing when no slot is installed (the window closes), else the
// language, the button row and the selected slot.
std::optional<Shown_Window> Show_Manager(Manager_State& state);

}  // namespace manager
