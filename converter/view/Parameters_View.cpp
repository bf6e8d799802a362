/*
 * Fills the view of the current configuration from the converter's state: its name, and each
 * parameter's caption paired with its mark.
 */
#include "converter/view/Parameters_View.h"

#include <utility>

#include "converter/core/configuration/Configuration.h"

namespace converter {

Parameters_View Show_Parameters(Converter_State& state) {
    Parameters_View view;
    view.Config_Text = state.Settings.File_CFG_Name;
    std::vector<std::string> captions = Channel_Captions(state, state.Config_Records);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // Index i ties a caption to its record, so both lists must keep the same order.
        view.Items.push_back({std::move(captions[i]), state.Config_Records[i].Active});
    }
    return view;
}

}  // namespace converter
