#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/settings/Converter_State.h"
#include "converter/view/Parameters_View.h"

namespace converter {

// The designer's name items, in list order: the text keys of the known channels.
inline constexpr std::array<std::string_view, 14> Channel_Keys{
    "RPM",       "Gas",       "Petrol",      "TempVap", "TempGas", "TempAUX1", "TempAUX2",
    "PressDiff", "PressColl", "PressInject", "TPS",     "Lambda",  "Power",    "Detonation"};

// The designer's unit items, in list order; the third and fourth are both volts.
inline constexpr std::array<std::string_view, 6> Dim_Keys{"Dim_RPM",  "Dim_Bar",    "Dim_Volt",
                                                          "Dim_Volt", "Dim_Degree", "Dim_MS"};

// Decimal places the designer offers: 0 to this.
inline constexpr int Max_Designer_Places = 3;

// What the configuration designer (TForm_CFG) puts on its controls, as bytes of the code page
// of Language_Charset.
struct Designer_Texts {
    std::string Caption;  // "Form_CFG" and " OSC"
    std::string Label_CFG_Name;
    std::string Label_CFG_Decimal;
    std::string Label_CFG_Dim;
    std::string Button_CFG_Start;
    std::string Button_CFG_Del;
    std::string Button_CFG_New;
    std::string Button_CFG_Add;
    std::string Button_CFG_Create;
    std::string Replace_Config;  // Create's question before it rewrites a file: "%1" its name
    std::vector<std::string> Name_Items;  // one per Channel_Keys entry
    std::vector<std::string> Dim_Items;   // one per Dim_Keys entry
    int Language_Charset = 1;
};

// The designer's texts in the current language.
Designer_Texts Designer_FormActivate(Converter_State& state);

// What the designer edits: its own copy of the parameter list, taken when it opens, so that
// its additions and removals reach the main window only through Create, and the configuration
// it was opened on, whose header widths a new file takes.
struct Designer_Draft {
    Config_Records Records;
    std::string Opened_On;  // path of the configuration current at the opening
};

// The draft of a designer opened now.
Designer_Draft Designer_Open(const Converter_State& state);

// Appends a parameter to the draft: the key of the chosen name item, else the typed name; the
// same for the unit; places held to 0..Max_Designer_Places; active. An item index outside its
// list counts as no choice.
void Designer_Add(Designer_Draft& draft, std::optional<std::size_t> name_item,
                  std::string typed_name, std::optional<std::size_t> dim_item,
                  std::string typed_dim, int places);

// Removes the last parameter; an empty list stays empty.
void Designer_Del(Designer_Draft& draft);

// "Start a new type of": the draft's list starts empty, so the next Add makes a list of one.
void Designer_Start(Designer_Draft& draft);

// The file Create would write for the chosen path (its name, in the working folder), when one
// is there already: Create asks before it rewrites a configuration. Empty when there is none.
std::string Existing_Config_For(Converter_State& state, std::string_view chosen_path);

// Delete last is enabled only while there is a parameter to delete; Create asks for a file
// name only then too.
bool Designer_Can_Delete(const Designer_Draft& draft);

// The list box lines: each parameter's name text, ", " and its unit text.
std::vector<std::string> Show_CFG_List(Converter_State& state, const Designer_Draft& draft);

// Create a file type: the draft is written as the configuration named by the file name of
// chosen_path, always in the working folder, which becomes the current one and is loaded
// back into Config_Records. A new file gets the count and the header widths ([CAP]) of the
// configuration the designer was opened on, or the standard widths when that has none; an
// existing one keeps its own widths, other sections and keys (also those of numbers beyond
// the list). Throws platform::File_Error naming the file when it cannot be read or written,
// and as Load_CFG does.
Parameters_View Create_CFG(Converter_State& state, const Designer_Draft& draft,
                           std::string_view chosen_path);

}  // namespace converter
