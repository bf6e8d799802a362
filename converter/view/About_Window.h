#pragma once

#include <optional>
#include <string>

#include "converter/core/settings/Converter_State.h"

namespace converter {

// What the About window (TForm_About) shows, as bytes of the code page of Charset.
struct About_View {
    std::string Caption;
    std::optional<std::string> Lines;  // none: the label keeps the text it was designed with
    int Charset;
};

// The program built as "KV-Tarvex" (any letter case) shows its maker's lines; any other shows
// About_1 to About_5 of its settings file when there is one. Lines are joined by LF CR. Throws
// platform::File_Error when the settings file exists but cannot be read.
About_View About_FormShow(Converter_State& state);

}  // namespace converter
