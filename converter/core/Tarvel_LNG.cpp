/*
 * Supplies the program's texts by key, from the built-in English table or from a language file in
 * the working folder. Open_Language fills the tables in the shared state, Get_Text searches them
 * and Close_Language empties them. With English these steps leave the tables alone and lookups go
 * straight to the built-in table. A batch must run in that order with no change of language inside
 * it. The character set is fetched separately and needs no open tables.
 */
#include "converter/core/Tarvel_LNG.h"

#include <array>
#include <utility>

#include "common/File_Names.h"
#include "common/Keyed_Store.h"
#include "common/Language_File.h"
#include "platform/Code_Page.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace converter {
namespace {

using Text_Pair = std::pair<std::string_view, std::string_view>;

// Texts are bytes of the single-byte code page: "\xB0" is the degree sign.
constexpr std::array<Text_Pair, 97> Built_In_Texts{{
    {"Dim_RPM", "rpm"},
    {"Dim_Bar", "bar"},
    {"Dim_Volt", "v"},
    {"Dim_Degree",
     "\xB0"
     "C"},
    {"Dim_MS", "ms"},
    {"RPM", "R.P.M."},
    {"Gas", "Gas"},
    {"Petrol", "Petrol"},
    {"TempVap", "Vaporizer temperature"},
    {"TempGas", "Gas temperature"},
    {"PressDiff", "Differetial pressure"},
    {"PressColl", "Vacuum"},
    {"Lambda", "Lambda sensor"},
    {"TPS", "TPS"},
    {"Power", "Power"},
    {"Detonation", "Detonation"},
    {"PressInject", "Injection pressure"},
    {"TempAUX1", "AUX1 temperature"},
    {"TempAUX2", "AUX2 temperature"},
    {"Title_RPM", "R.P.M."},
    {"Title_Gas", "Gas,ms"},
    {"Title_Petrol", "Petrol,ms"},
    {"Title_TempVap",
     "T.vap,\xB0"
     "C"},
    {"Title_TempGas",
     "T.gas,\xB0"
     "C"},
    {"Title_PressDiff", "P.diff,bar"},
    {"Title_PressColl", "Vacuum,bar"},
    {"Title_Lambda", "Lambda,v"},
    {"Title_TPS", "TPS,v"},
    {"Title_Power", "Power,v"},
    {"Title_Detonation", "Detonation,v"},
    {"Title_PressInject", "P.inject,bar"},
    {"Title_TempAUX1",
     "T AUX1,\xB0"
     "C"},
    {"Title_TempAUX2",
     "T.AUX2,\xB0"
     "C"},
    {"Form_OSC", "Convertor Tarvel"},
    {"File", "File"},
    {"Parameters", "Parameters"},
    {"Tools", "Tools"},
    {"Language", "Language"},
    {"About", "About"},
    {"Open", "Open"},
    {"Load", "Load"},
    {"Exit", "Exit"},
    {"Convert", "Convert"},
    {"Config", "Config"},
    {"Launch", "Launch"},
    {"MSG_FileIsOpen", "File is already open. To make the conversion necessary to close the file"},
    {"Label_GEN_File_Name", "File name"},
    {"CheckBox_GEN_Line_Number", "Include line numbers"},
    {"Label_GEN_Table_Format", "Table format"},
    {"Button_GEN_Deselect_All", "Unselect all"},
    {"Button_GEN_Select_All", "Select all"},
    {"Label_GEN_Config", "File type"},
    {"Form_CFG", "Designer file types"},
    {"Label_CFG_Name", "Enter a search parameter name"},
    {"Label_CFG_Decimal", "Number of decimal places"},
    {"Label_CFG_Dim", "Dimension"},
    {"Button_CFG_Start", "Start a new type of"},
    {"Button_CFG_Del", "Delete last"},
    {"Button_CFG_New", "New"},
    {"Button_CFG_Add", "Add"},
    {"Button_CFG_Create", "Create a file type"},
    {"Button_GEN_Cancel", "Cancel"},
    {"MSG_Written", "Written %1: %2 rows, %3 channels, %4 s"},
    {"MSG_Cancelled", "Cancelled; the previous table is kept"},
    {"MSG_Time_Left", "%1 s left"},
    {"Button_GEN_Open_Table", "Open table"},
    {"Button_GEN_Open_Folder", "Open folder"},
    {"Title_Time", "Time, s"},
    {"CheckBox_GEN_Time_Column", "Include a time column"},
    {"Label_GEN_Output_Folder", "Output folder"},
    {"MSG_Beside_Recording", "beside each recording"},
    {"Button_GEN_Output_Choose", "Choose\x85"},
    {"Button_GEN_Output_Beside", "Beside recording"},
    {"MSG_Choose_Folder",
     "The table cannot be written in this folder: choose another output folder."},
    {"MSG_Batch_Recordings", "%1 recordings: %2"},
    {"MSG_Batch_Progress", "Converting %1 of %2: %3"},
    {"MSG_Batch_Done", "%1 of %2 recordings converted, %3 s"},
    {"MSG_Batch_Written", "%1: written %2, %3 rows"},
    {"MSG_Batch_Refused", "%1: not written: %2"},
    {"MSG_Batch_Skipped", "%1: not converted, the batch was stopped"},
    {"MSG_Batch_Stopping", "Stopping after this recording\x85"},
    {"Label_GEN_Batch", "Outcomes"},
    {"MSG_Ends_Before_Samples", "%1: the recording ends before its first sample"},
    {"MSG_Cannot_Read_Recording", "%1: cannot read the recording: %2"},
    {"MSG_No_Frequency",
     "%1: the recording gives no frequency (\"Maximum\"), so the time column cannot be written"},
    {"MSG_Too_Many_Columns", "%1: %2 columns, more than a sheet holds (%3)"},
    {"MSG_Cannot_Create_Workbook", "%1: cannot create the workbook: %2"},
    {"MSG_Bad_Frequency", "%1: the frequency field \"%2\" is not a whole number"},
    {"MSG_Cannot_Write_Workbook", "%1: cannot write the workbook: %2"},
    {"MSG_No_Parameters", "%1: the configuration has no parameters"},
    {"MSG_No_Workbooks", "%1: this build writes no .xlsx workbooks"},
    {"MSG_Bad_Length", "%1: invalid configuration: [CAP] \"Length\" is %2"},
    {"MSG_No_Cap",
     "%1: the configuration has no [CAP] section, so the recording's frequency is unknown and the "
     "time column cannot be written"},
    {"MSG_Would_Overwrite", "%1: the table would overwrite %2"},
    {"MSG_Cannot_Open_Recording", "%1: cannot open the recording: %2"},
    {"MSG_Cannot_Create_Table", "%1: cannot create the table: %2"},
    {"MSG_Cannot_Write_Table", "%1: cannot write the table: %2"},
}};

// Apply_Language sets the flag when a language file cannot be read: the chosen name then stays in
// the settings while lookups use the built-in texts.
bool Is_English(const Converter_State& state) {
    return state.Settings.Language == "English" || state.Language.Built_In_Texts;
}

}  // namespace

std::string Default_Text(std::string_view key) {
    for (const auto& [built_in_key, text] : Built_In_Texts) {
        if (built_in_key == key) {
            return std::string(text);
        }
    }
    return {};
}

// The settings hold the bare name, as Find_Languages lists it, so the extension is added here:
// "French" gives "French.lng" in the working folder.
std::string Language_File_Path(const Converter_State& state) {
    return state.Working_Folder + platform::Path_Separator + state.Settings.Language + ".lng";
}

void Load_Language(Converter_State& state) {
    // Read into a local first: if the read throws, the tables in the state stay as they were.
    common::Language_Table table = common::Read_Language_File(Language_File_Path(state));
    // Entry i of the keys belongs to entry i of the texts, so both are replaced together.
    state.Language.Language_Keys = std::move(table.Keys);
    state.Language.Language_Texts = std::move(table.Texts);
}

void Open_Language(Converter_State& state) {
    if (!Is_English(state)) {
        Load_Language(state);
    }
}

void Close_Language(Converter_State& state) {
    // Has to agree with the test in Open_Language: if the flag were set between the two calls, the
    // loaded tables would be left behind.
    if (!Is_English(state)) {
        state.Language.Language_Keys.clear();
        state.Language.Language_Texts.clear();
    }
}

std::string Get_Text(const Converter_State& state, std::string_view key) {
    std::string result;
    if (Is_English(state)) {
        result = Default_Text(key);
    } else {
        const auto& tables = state.Language;
        // The stored keys are compared as they are, so they match only in upper case: "Dim_Bar" is
        // looked for as "DIM_BAR".
        const std::string wanted = text::Upper_Ascii(key);
        bool found = false;
        for (std::size_t i = 0; i < tables.Language_Keys.size(); ++i) {
            if (tables.Language_Keys[i] == wanted) {
                result = tables.Language_Texts[i];
                found = true;
                break;
            }
        }
        // A key present with an empty text does not take the built-in one: if "Dim_RPM" is missing
        // from the tables the result is "rpm", if it is there but empty the result is "Dim_RPM".
        // Default_Text gets the key in its own case, because its match is case-sensitive.
        if (!found) {
            result = Default_Text(key);
        }
    }
    return result.empty() ? std::string(key) : result;
}

// Not for use inside an open batch: the close here empties the shared tables, and the batch's
// later lookups would fall back to built-in texts.
std::string Get_Text_Once(Converter_State& state, std::string_view key) {
    Open_Language(state);
    std::string text = Get_Text(state, key);
    Close_Language(state);
    return text;
}

std::string Get_Text_Once_UTF8(Converter_State& state, std::string_view key) {
    const std::string text = Get_Text_Once(state, key);
    // A lone byte such as "\xB0" is not valid UTF-8, so the text is converted before it can join a
    // UTF-8 message. The character set lookup needs no tables, which are closed by now.
    return platform::Code_Page_To_UTF8(
        text, platform::Code_Page_Of_Charset(Language_File_Charset(state)));
}

int Language_File_Charset(const Converter_State& state) {
    // Tested before the file is touched: after a failed read, Apply_Language gathers the texts
    // again and must not run into the same file.
    if (text::Upper_Ascii(state.Settings.Language) == "ENGLISH" || state.Language.Built_In_Texts) {
        return 1;
    }
    return common::Read_Integer_From_File(Language_File_Path(state), "Single_Byte_Character", 1);
}

void Find_Languages(Converter_State& state) {
    auto& language = state.Language;
    // Replaces an earlier list, so repeated calls do not pile up names; English is at index 0.
    language.Language_List.assign(1, "English");
    for (const auto& entry : platform::List_Folder(state.Working_Folder, "*.lng")) {
        // The limit counts the English entry, so at most Language_List_Size - 1 files are listed.
        if (language.Language_List.size() == Language_List_Size) {
            break;
        }
        language.Language_List.push_back(common::Strip_Extension(entry.Name));
    }
    // The count includes English and is one byte wide, so it holds at most 255.
    language.Language_Count = static_cast<std::uint8_t>(language.Language_List.size());
}

int Apply_Language_Charset(Converter_State& state) {
    // Only the low byte is kept: 204 stays 204, 460 becomes 204 and 256 becomes 0.
    state.Language.Language_Charset = Language_File_Charset(state) & 0xFF;
    return state.Language.Language_Charset;
}

}  // namespace converter
