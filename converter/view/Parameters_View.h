#pragma once

#include <string>
#include <vector>

#include "converter/core/settings/Converter_State.h"

namespace converter {

// What the window shows of the current configuration: the configuration box's text and one
// check-list (and Parameters menu) item per parameter.
struct Parameter_Item {
    std::string Caption;
    bool Checked = false;
};

struct Parameters_View {
    std::string Config_Text;
    std::vector<Parameter_Item> Items;
};

// Every parameter's caption in the current language, with its mark.
Parameters_View Show_Parameters(Converter_State& state);

}  // namespace converter
