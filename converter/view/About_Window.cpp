/*
 * Fills the About window's view. The caption is a language text, fetched between Open_Language and
 * Close_Language; the lines come from a built-in block or from the settings file, depending on the
 * program's base name. When the settings file does not load, the lines stay unset.
 */
#include "converter/view/About_Window.h"

#include <string_view>
#include <utility>

#include "converter/core/language/Language_Texts.h"
#include "converter/core/settings/Settings_File.h"
#include "text/Text.h"

namespace converter {
namespace {

constexpr std::string_view Line_Break = "\n\r";
constexpr std::string_view Maker_Program = "KV-TARVEX";
constexpr std::string_view Maker_Lines =
    "KV Engineering\n\r"
    "www.kv-engineering.example\n\r"
    "Tarvex by the KV service team";
constexpr int About_Line_Count = 5;

}  // namespace

About_View About_FormShow(Converter_State& state) {
    Open_Language(state);
    About_View view{Get_Text(state, "About"), std::nullopt, state.Language.Language_Charset};
    Close_Language(state);
    // The constant is in upper case, so the name is raised before the comparison.
    if (text::Upper_Ascii(state.Program_Base_Name) == Maker_Program) {
        view.Lines = std::string(Maker_Lines);
        return view;
    }
    auto& store = state.Keyed_Store;
    if (!store.Load_Keyed_File(Settings_File_Path(state))) {
        return view;
    }
    std::string lines;
    // With only About_2 present the result is a break, its value, then three more breaks: four
    // breaks whatever is missing.
    for (int k = 1; k <= About_Line_Count; ++k) {
        if (store.Find_Key("About_" + std::to_string(k))) {
            lines += store.Last_Value;
        }
        // Missing lines keep their place, so a workshop can leave the first ones empty.
        if (k < About_Line_Count) {
            lines += Line_Break;
        }
    }
    store.Release_Keyed_Store();
    view.Lines = std::move(lines);
    return view;
}

}  // namespace converter
