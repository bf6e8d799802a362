/*
 * Runs the configuration designer on a draft. Designer_Open copies the current parameters, Add,
 * Del and Start change only that copy, and Create_CFG writes it to a file and loads it back into
 * the shared state. Items chosen from the lists are stored as text keys and worded only when
 * shown. The language lookups made here sit between Open_Language and Close_Language.
 */
#include "converter/view/Designer_Window.h"

#include <algorithm>
#include <utility>

#include "converter/core/language/Language_Texts.h"
#include "converter/core/recording/Recording_Header.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Profile_File.h"

namespace converter {
namespace {

// The configuration's name that Create takes from the chosen path: only the name counts, as
// the configuration always lives in the working folder.
std::string Chosen_Config_Name(Converter_State& state, std::string_view chosen_path) {
    // The split leaves its parts in the shared state.Path_Split, replacing those of an earlier
    // split. A path that cannot be split is taken as the name itself.
    auto& split = state.Path_Split;
    return split.Split_Path(chosen_path) ? split.Split_Name : std::string(chosen_path);
}

// Gives the item's key, not its caption, so that Show_CFG_List can word the record in the language
// current at that time. The first name item, for example, is stored as "RPM".
template <std::size_t N>
std::string Chosen_Or_Typed(const std::array<std::string_view, N>& keys,
                            std::optional<std::size_t> item, std::string typed) {
    if (item && *item < keys.size()) {
        return std::string(keys[*item]);
    }
    return typed;
}

// The header widths of the configuration the designer was opened on; the standard ones when it
// has none or cannot be read.
Cap_Widths Opened_On_Widths(const Designer_Draft& draft) {
    try {  // a missing file reads as one without widths
        // Two cases end in the standard widths: a file without them through value_or, and an
        // unreadable one through the catch below.
        return Read_Cap_Widths(platform::Profile_File(draft.Opened_On)).value_or(Cap_Widths{});
    } catch (const platform::File_Error&) {
        return {};
    }
}

}  // namespace

Designer_Texts Designer_FormActivate(Converter_State& state) {
    Designer_Texts texts;
    texts.Language_Charset = state.Language.Language_Charset;

    Open_Language(state);
    auto text = [&](std::string_view key) { return Get_Text(state, key); };
    texts.Caption = text("Form_CFG") + " OSC";
    texts.Label_CFG_Name = text("Label_CFG_Name");
    texts.Label_CFG_Decimal = text("Label_CFG_Decimal");
    texts.Label_CFG_Dim = text("Label_CFG_Dim");
    texts.Button_CFG_Start = text("Button_CFG_Start");
    texts.Button_CFG_Del = text("Button_CFG_Del");
    texts.Button_CFG_New = text("Button_CFG_New");
    texts.Button_CFG_Add = text("Button_CFG_Add");
    texts.Button_CFG_Create = text("Button_CFG_Create") + " OSC";
    texts.Replace_Config = text("MSG_Replace_Config");
    // The items must keep the order of the keys, because Designer_Add uses the chosen item's index
    // in the same array.
    for (const auto key : Channel_Keys) {
        texts.Name_Items.push_back(text(key));
    }
    for (const auto key : Dim_Keys) {
        texts.Dim_Items.push_back(text(key));
    }
    Close_Language(state);
    return texts;
}

Designer_Draft Designer_Open(const Converter_State& state) {
    return {state.Config_Records, Config_File_Path(state)};
}

void Designer_Add(Designer_Draft& draft, std::optional<std::size_t> name_item,
                  std::string typed_name, std::optional<std::size_t> dim_item,
                  std::string typed_dim, int places) {
    Config_Record record;
    record.Name = Chosen_Or_Typed(Channel_Keys, name_item, std::move(typed_name));
    record.Dim = Chosen_Or_Typed(Dim_Keys, dim_item, std::move(typed_dim));
    // Clamping comes before the narrowing cast: -1 becomes 0 and 7 becomes 3, whereas a bare cast
    // would turn -1 into 255.
    record.Prec = static_cast<std::uint8_t>(std::clamp(places, 0, Max_Designer_Places));
    record.Active = true;
    draft.Records.push_back(std::move(record));
}

void Designer_Del(Designer_Draft& draft) {
    // pop_back on an empty vector is undefined, so the test is needed even if the button is
    // disabled then.
    if (!draft.Records.empty()) {
        draft.Records.pop_back();
    }
}

void Designer_Start(Designer_Draft& draft) {
    // Opened_On is kept, so a list started afresh still takes its header widths from the
    // configuration the designer was opened on.
    draft.Records.clear();
}

std::string Existing_Config_For(Converter_State& state, std::string_view chosen_path) {
    // The name is derived as in Create_CFG, so the question about replacing concerns the name that
    // Create takes.
    const std::string path =
        state.Working_Folder + platform::Path_Separator + Chosen_Config_Name(state, chosen_path);
    return platform::File_Exists(path) ? path : std::string();
}

bool Designer_Can_Delete(const Designer_Draft& draft) {
    return !draft.Records.empty();
}

std::vector<std::string> Show_CFG_List(Converter_State& state, const Designer_Draft& draft) {
    std::vector<std::string> lines;
    Open_Language(state);
    for (const auto& record : draft.Records) {
        // Get_Text of an empty unit is empty: the line then ends in ", ".
        lines.push_back(Get_Text(state, record.Name) + ", " + Get_Text(state, record.Dim));
    }
    Close_Language(state);
    return lines;
}

Parameters_View Create_CFG(Converter_State& state, const Designer_Draft& draft,
                           std::string_view chosen_path) {
    // The name is switched before the path is asked for, so that the path is the new
    // configuration's. The old name is kept for the catch below.
    const std::string previous_name =
        std::exchange(state.Settings.File_CFG_Name, Chosen_Config_Name(state, chosen_path));
    const std::string path = Config_File_Path(state);
    try {
        platform::Profile_File profile(path);
        profile.Write_String("LOG", "Quantity_GEN", std::to_string(draft.Records.size()));
        Write_Parameters(profile, draft.Records);
        // Asked before Save, since afterwards the file would be there in either case and a new one
        // could not be told from an old one.
        if (!platform::File_Exists(path)) {
            // Without the widths the conversion would take the header line for samples.
            Write_Cap_Widths(profile, Opened_On_Widths(draft));
        }
        profile.Save();
    } catch (...) {
        // A failed write leaves the earlier configuration current; Config_Records has not been
        // touched yet, so name and list still belong together.
        state.Settings.File_CFG_Name = previous_name;
        throw;
    }
    // Outside the try on purpose of order: the file is written by now, so a failure in loading
    // does not bring the old name back.
    Load_CFG(state);
    return Show_Parameters(state);
}

}  // namespace converter
