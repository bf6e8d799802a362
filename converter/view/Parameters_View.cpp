#include "converter/view/Parameters_View.h"

#include "converter/core/configuration/Configuration.h"
#include "converter/core/language/Language_Texts.h"

namespace converter {

Parameters_View Show_Parameters(Converter_State& state) {
    Parameters_View view;
    view.Config_Text = state.Settings.File_CFG_Name;
    Open_Language(state);
    for (const auto& record : state.Config_Records) {
        view.Items.push_back({Channel_Caption(state, record), record.Active});
    }
    Close_Language(state);
    return view;
}

}  // namespace converter
