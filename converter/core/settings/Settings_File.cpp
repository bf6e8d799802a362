/*
 * Keeps the converter's settings in an .ini file between runs and works out the defaults that
 * stand before it is read. Load_Settings and Save_Settings both go through the state's
 * Keyed_Store: one copies the keys it finds into Settings, the other opens the file, sets keys and
 * writes it back. Both build the file's path from Working_Folder and Program_Base_Name, so these
 * must be set first. Start_Converter_State chooses defaults but does not read the keys; that takes
 * a call of Load_Settings.
 */
#include "converter/core/settings/Settings_File.h"

#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/File_Names.h"
#include "common/Keyed_Store.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "text/Text.h"

namespace converter {
namespace {

// "Русский" in the Cyrillic single-byte code page.
constexpr std::string_view Russian_Native = "\xD0\xF3\xF1\xF1\xEA\xE8\xE9";

// The plot's channels kept as "KV_ECU.cfg:1,2,5" (after the last colon, the positions); what is
// not a position is left out.
Settings_Class::Plot_Channel_Choice Read_Plot_Channels(std::string_view value) {
    Settings_Class::Plot_Channel_Choice choice;
    // The last colon is the divider, so a colon inside the configuration's path stays with the
    // name. Without a colon the whole value is read as positions and the name stays empty.
    const auto colon = value.rfind(':');
    std::string_view text = value;
    if (colon != std::string_view::npos) {
        choice.Configuration = std::string(text::Trim_Text(value.substr(0, colon)));
        text = value.substr(colon + 1);
    }
    std::vector<std::size_t>& positions = choice.Positions;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text::Trim_Text(text.substr(0, comma));
        std::size_t position = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), position);
        // The whole item must be a number from 1 up that fits size_t: "1,0,3x,5" keeps 1 and 5.
        if (error == std::errc() && end == item.data() + item.size() && position > 0) {
            positions.push_back(position);
        }
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return choice;
}

// The inverse of Read_Plot_Channels. The colon is written even for an empty name or an empty list,
// so text.back() has a character to look at, and the first position, which follows the colon, gets
// no comma.
std::string Plot_Channels_Text(const Settings_Class::Plot_Channel_Choice& choice) {
    std::string text = choice.Configuration + ":";
    for (const std::size_t position : choice.Positions) {
        if (text.back() != ':') {
            text += ',';
        }
        text += std::to_string(position);
    }
    return text;
}

}  // namespace

Converter_State Make_Converter_State(std::string working_folder, std::string program_base_name) {
    Converter_State state;
    state.Working_Folder = std::move(working_folder);
    state.Program_Base_Name = std::move(program_base_name);
    // Copied from the state, because the parameter working_folder has already been moved from.
    state.Settings.File_OSC_Path = state.Working_Folder;
    state.Field_Separator = Field_Separator_For(platform::Get_System_Language().Name);
    state.Decimal_Separator = platform::User_Decimal_Separator();
    return state;
}

std::string Bool_To_Text(bool flag) {
    return flag ? "True" : "False";
}

std::string Program_Base_Name_Of(std::string_view executable_path) {
    const auto separator = executable_path.rfind(platform::Path_Separator);
    if (separator != std::string_view::npos) {
        executable_path.remove_prefix(separator + 1);
    }
    return common::Strip_Extension(executable_path);
}

Converter_State Start_Converter_State() {
    Converter_State state = Make_Converter_State(platform::Current_Folder(),
                                                 Program_Base_Name_Of(platform::Executable_Path()));
    Use_First_Start_Defaults(state);
    return state;
}

// Has to run before the first Save_Settings, which creates the file this looks for. With a file
// present the format stays as it is, Csv in a new state, until Load_Settings finds a key that says
// otherwise.
void Use_First_Start_Defaults(Converter_State& state) {
    if (!platform::File_Exists(Settings_File_Path(state))) {
        state.Settings.Table_Format = Table_Type::Xlsx;
    }
}

std::string Settings_File_Path(const Converter_State& state) {
    return state.Working_Folder + platform::Path_Separator + state.Program_Base_Name + ".ini";
}

// Without a file the settings stay untouched. A lookup leaves its result in the store's Last_
// fields, so each value is taken before the next key is looked up. A missing key keeps the current
// value, except for the plot channels and the recent recordings, which are cleared first.
void Load_Settings(Converter_State& state) {
    auto& store = state.Keyed_Store;
    if (!store.Load_Keyed_File(Settings_File_Path(state))) {
        return;
    }
    auto& settings = state.Settings;
    // Names of files and folders are read as paths (UTF-8 inside the programs).
    for (auto [key, setting] : {std::pair{"File_CFG_Name", &settings.File_CFG_Name},
                                std::pair{"File_OSC_Path", &settings.File_OSC_Path},
                                std::pair{"File_OSC_Name", &settings.File_OSC_Name},
                                std::pair{"Output_Folder", &settings.Output_Folder}}) {
        if (store.Find_Path_Key(key)) {
            *setting = store.Last_Value;
        }
    }
    if (store.Find_Key("Language")) {
        settings.Language = store.Last_Value;
    }
    // A folder name of blanks becomes empty here and so means "beside each recording".
    settings.Output_Folder = std::string(text::Trim_Text(settings.Output_Folder));
    for (auto [key, setting] : {std::pair{"Line_Number", &settings.Line_Number},
                                std::pair{"Launch_Excel", &settings.Launch_Excel},
                                std::pair{"Time_Column", &settings.Time_Column}}) {
        if (store.Read_Key_Boolean(key)) {
            *setting = store.Last_Boolean;
        }
    }
    for (auto [key, setting] : {std::pair{"Window_Width", &settings.Window_Width},
                                std::pair{"Window_Height", &settings.Window_Height},
                                std::pair{"Plot_Width", &settings.Plot_Width},
                                std::pair{"Plot_Height", &settings.Plot_Height}}) {
        // Zero or a negative size is ignored, so 0 keeps its meaning of "no size remembered yet".
        if (store.Read_Key_Integer(key) && store.Last_Integer > 0) {
            *setting = store.Last_Integer;
        }
    }
    // A name that is neither format leaves the current one in force.
    if (store.Find_Key("Table_Format")) {
        settings.Table_Format =
            Table_Format_Of(text::Trim_Text(store.Last_Value)).value_or(settings.Table_Format);
    }
    settings.Plot_Channels.reset();
    // It begins with the configuration's file name: a path.
    if (store.Find_Path_Key("Plot_Channels")) {
        settings.Plot_Channels = Read_Plot_Channels(store.Last_Value);
    }
    settings.Recent_Recordings.clear();
    // Numbers may be missing or blank: with only Recent_1 and Recent_3 filled, the list holds two
    // paths in that order.
    for (std::size_t i = 1; i <= Settings_Class::Recent_Limit; ++i) {
        if (store.Find_Path_Key("Recent_" + std::to_string(i))) {
            const std::string path(text::Trim_Text(store.Last_Value));
            if (!path.empty()) {
                settings.Recent_Recordings.push_back(path);
            }
        }
    }
    store.Release_Keyed_Store();
}

void Save_Settings(Converter_State& state) {
    auto& store = state.Keyed_Store;
    const std::string path = Settings_File_Path(state);
    // Opened before any key is set, so that the file's other lines are kept and the Find_Key calls
    // below can tell which keys it already holds.
    store.Open_Keyed_File(path);
    const auto& settings = state.Settings;
    store.Set_Path_Key("File_CFG_Name", settings.File_CFG_Name, "");
    store.Set_Path_Key("File_OSC_Path", settings.File_OSC_Path, "");
    store.Set_Path_Key("File_OSC_Name", settings.File_OSC_Name, "");
    store.Set_Key("Language", settings.Language, "");
    store.Set_Key("Line_Number", Bool_To_Text(settings.Line_Number), "");
    store.Set_Key("Launch_Excel", Bool_To_Text(settings.Launch_Excel), "");
    // Csv is written only over an existing key: after a change from Xlsx back to Csv the old
    // "xlsx" must be replaced, while a file without the key needs no entry for the default.
    if (settings.Table_Format != Table_Type::Csv || store.Find_Key("Table_Format")) {
        store.Set_Key("Table_Format", Table_Format_Name(settings.Table_Format), "");
    }
    // Keys past the first six only once they differ from the default, so that a file written
    // with the defaults keeps its six keys.
    if (!settings.Output_Folder.empty() || store.Find_Key("Output_Folder")) {
        store.Set_Path_Key("Output_Folder", settings.Output_Folder, "");
    }
    if (settings.Time_Column || store.Find_Key("Time_Column")) {
        store.Set_Key("Time_Column", Bool_To_Text(settings.Time_Column), "");
    }
    // Width and height are written as a pair or not at all; without a known size, keys already in
    // the file stay as they are.
    if (settings.Window_Width > 0 && settings.Window_Height > 0) {
        store.Set_Key("Window_Width", std::to_string(settings.Window_Width), "");
        store.Set_Key("Window_Height", std::to_string(settings.Window_Height), "");
    }
    if (settings.Plot_Width > 0 && settings.Plot_Height > 0) {
        store.Set_Key("Plot_Width", std::to_string(settings.Plot_Width), "");
        store.Set_Key("Plot_Height", std::to_string(settings.Plot_Height), "");
    }
    if (settings.Plot_Channels) {
        store.Set_Path_Key("Plot_Channels", Plot_Channels_Text(*settings.Plot_Channels), "");
    }
    // Index 0, the latest recording, becomes Recent_1, the order in which Load_Settings reads the
    // list back.
    for (std::size_t i = 0; i < settings.Recent_Recordings.size(); ++i) {
        store.Set_Path_Key("Recent_" + std::to_string(i + 1), settings.Recent_Recordings[i], "");
    }
    store.Save_Keyed_File(path);
}

std::string_view Table_Format_Name(Table_Type format) {
    return format == Table_Type::Xlsx ? "xlsx" : "csv";
}

// Compares with the names Table_Format_Name gives, so reading and writing the key cannot drift
// apart. A new format has to be added to this list as well, or its name would not be recognized.
std::optional<Table_Type> Table_Format_Of(std::string_view name) {
    for (const Table_Type format : {Table_Type::Csv, Table_Type::Xlsx}) {
        if (text::Same_Ignoring_Case(name, Table_Format_Name(format))) {
            return format;
        }
    }
    return std::nullopt;
}

std::string_view Table_Extension(Table_Type format) {
    return format == Table_Type::Xlsx ? ".xlsx" : ".csv";
}

// The length is checked first, because for a path shorter than ".xlsx" the subtraction would wrap
// round and substr would throw. "a.XLSX" has six characters, so the last five are compared and it
// counts as a workbook.
Table_Type Table_Format_Of_File(std::string_view path) {
    const std::string_view workbook = Table_Extension(Table_Type::Xlsx);
    return path.size() >= workbook.size() &&
                   text::Same_Ignoring_Case(path.substr(path.size() - workbook.size()), workbook)
               ? Table_Type::Xlsx
               : Table_Type::Csv;
}

// Only the first seven bytes count, the length of both spellings, so "Russian_Russia" is cut to
// "RUSSIAN" and gives a semicolon. A shorter name is compared whole.
char Field_Separator_For(std::string_view system_language_name) {
    const std::string piece = text::Upper_Ascii(system_language_name.substr(0, 7));
    if (piece == Russian_Native || piece == "RUSSIAN") {
        return ';';
    }
    return ' ';
}

}  // namespace converter
