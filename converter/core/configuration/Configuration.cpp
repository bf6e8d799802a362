/*
 * Reads a configuration's channels from a profile file, writes them back, and turns them into
 * captions and title cells. The count under [LOG] sizes the list, and the numbered keys under
 * [GEN] fill it in frame order. The window's state is loaded and saved through the same path rule,
 * while the captions need the language opened first and closed afterwards.
 */
#include "converter/core/configuration/Configuration.h"

#include "common/File_Names.h"
#include "converter/core/language/Language_Texts.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "text/Problem.h"
#include "text/Text.h"

namespace converter {
namespace {

constexpr std::size_t Title_Cell_Width = 8;

// Keys count from 1 while the records count from 0: the record at index 2 has the key "3_Name".
std::string Parameter_Key(std::size_t number, std::string_view suffix) {
    return std::to_string(number) + std::string(suffix);
}

}  // namespace

std::string Config_File_Path(const std::string& folder, const std::string& name) {
    if (platform::Is_Absolute_Path(name)) {
        return name;
    }
    return folder + platform::Path_Separator + name;
}

std::string Config_File_Path(const Converter_State& state) {
    return Config_File_Path(state.Working_Folder, state.Settings.File_CFG_Name);
}

Config_Records Load_Configuration(const std::string& path) {
    Config_Records records;
    if (!platform::File_Exists(path)) {
        return records;
    }
    const platform::Profile_File profile(path);
    const std::int32_t count = profile.Read_Integer("LOG", "Quantity_GEN", 0);
    // Checked before the list is sized, so a damaged count cannot ask for a huge allocation: 10000
    // passes, 10001 is refused.
    if (count > Max_Parameter_Count) {
        throw text::Problem_Error(
            {"MSG_Too_Many_Parameters",
             {path, std::to_string(count), std::to_string(Max_Parameter_Count)}});
    }
    // A negative count would turn into an enormous size_t, so zero and below leave the list empty.
    if (count > 0) {
        records.resize(static_cast<std::size_t>(count));
    }
    // Without a [GEN] section the list keeps its length, but its records stay unnamed and
    // inactive. This differs from a section that merely lacks an _Active key, where the default of
    // 1 makes the channel active.
    if (count > 0 && profile.Section_Exists("GEN")) {
        for (std::size_t n = 1; n <= records.size(); ++n) {
            auto& record = records[n - 1];
            record.Name = profile.Read_String("GEN", Parameter_Key(n, "_Name"), "");
            record.Dim = profile.Read_String("GEN", Parameter_Key(n, "_Dim"), "");
            // Only the low 8 bits of the decimal places count.
            record.Prec = static_cast<std::uint8_t>(
                profile.Read_Integer("GEN", Parameter_Key(n, "_Prec"), 0) & 0xFF);
            record.Active = profile.Read_Integer("GEN", Parameter_Key(n, "_Active"), 1) != 0;
        }
    }
    return records;
}

void Load_CFG(Converter_State& state) {
    // Cleared first because loading may throw before the assignment, which would leave the
    // previous channels in place.
    state.Config_Records.clear();
    state.Config_Records = Load_Configuration(Config_File_Path(state));
}

void Save_CFG(const Converter_State& state) {
    const std::string path = Config_File_Path(state);
    if (!platform::File_Exists(path)) {
        return;
    }
    platform::Profile_File profile(path);
    // Quantity_GEN is not among the keys written, so the next load sizes the list by the count in
    // the file.
    Write_Parameters(profile, state.Config_Records);
    profile.Save();
}

void Write_Parameters(platform::Profile_File& profile, const Config_Records& records) {
    for (std::size_t n = 1; n <= records.size(); ++n) {
        const auto& record = records[n - 1];
        profile.Write_String("GEN", Parameter_Key(n, "_Name"), record.Name);
        profile.Write_String("GEN", Parameter_Key(n, "_Dim"), record.Dim);
        profile.Write_String("GEN", Parameter_Key(n, "_Prec"), std::to_string(record.Prec));
        profile.Write_String("GEN", Parameter_Key(n, "_Active"), record.Active ? "1" : "0");
    }
}

std::vector<std::string> Find_CFG_Files(const Converter_State& state) {
    std::vector<std::string> names;
    for (const auto& entry : platform::List_Folder(state.Working_Folder, "*.cfg")) {
        names.push_back(common::Strip_Extension(entry.Name));
    }
    return names;
}

std::string Channel_Caption(const Converter_State& texts, const Config_Record& record) {
    std::string caption = Get_Text(texts, record.Name);
    if (!record.Dim.empty()) {
        caption += ",";
        caption += Get_Text(texts, record.Dim);
    }
    return caption;
}

// Cuts by bytes: a caption of 20 gives cells of 8, 8, 4 and none, and whatever lies past 32 is
// dropped.
Title_Cells Title_Cells_Of(std::string_view caption) {
    Title_Cells cells;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::size_t start = k * Title_Cell_Width;
        // substr throws when its start lies past the end, so a short caption leaves its later
        // cells empty.
        if (start < caption.size()) {
            cells[k] = std::string(caption.substr(start, Title_Cell_Width));
        }
    }
    return cells;
}

std::vector<std::string> Channel_Captions(Converter_State& texts, const Config_Records& records) {
    std::vector<std::string> captions;
    captions.reserve(records.size());
    Open_Language(texts);
    for (const auto& record : records) {
        captions.push_back(Channel_Caption(texts, record));
    }
    Close_Language(texts);
    return captions;
}

std::vector<Title_Cells> Channel_Titles(Converter_State& texts, const Config_Records& records) {
    std::vector<Title_Cells> titles;
    titles.reserve(records.size());
    for (const std::string& caption : Channel_Captions(texts, records)) {
        titles.push_back(Title_Cells_Of(caption));
    }
    return titles;
}

// Changes the list in memory only; Save_CFG puts it in the file.
void Set_All_Active(Converter_State& state, bool active) {
    for (auto& record : state.Config_Records) {
        record.Active = active;
    }
}

}  // namespace converter
