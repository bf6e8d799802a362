/*
 * Prepares the first showing of the window: texts, button row and selected slot, in an order the
 * later steps depend on.
 */
#include "manager/view/Manager_Window.h"

#include "manager/view/App_Panel.h"

namespace manager {

std::vector<App_Button> Build_App_Buttons(Manager_State& state) {
    std::vector<App_Button> buttons;
    if (state.App_Count <= 1) {
        return buttons;
    }
    const int count = state.App_Count;
    // Three buttons: (661 - 20) / 3 = 213 wide, at 5, 223 and 441; the division's remainder widens
    // the right margin.
    const int width = (Button_Row_Width - 5 * (count + 1)) / count;
    int k = 0;
    for (std::uint8_t s = 1; s < Slot_Count; ++s) {
        if (!state.App_Data[s].Installed) {
            continue;
        }
        ++k;
        buttons.push_back({s, (k - 1) * width + 5 * k, width, state.App_Data[s].Name});
        state.App_Buttons[s] = true;
    }
    return buttons;
}

std::optional<Shown_Window> Show_Manager(Manager_State& state) {
    if (state.App_Count == 0) {
        return std::nullopt;
    }
    Shown_Window shown;
    // Sets MNG_Title, which Show_App puts in the caption; Build_App_Buttons sets the flags it
    // reads for Pressed_Button.
    shown.Texts = Apply_MNG_Language(state);
    shown.Buttons = Build_App_Buttons(state);
    Show_App(state, state.App_Select);
    return shown;
}

}  // namespace manager
