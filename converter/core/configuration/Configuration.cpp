#include "converter/core/configuration/Configuration.h"

#include "common/File_Names.h"
#include "converter/core/language/Language_Texts.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace converter {
namespace {

constexpr std::size_t Title_Cell_Width = 8;

std::string Parameter_Key(std::size_t number, std::string_view suffix) {
    return std::to_string(number) + std::string(suffix);
}

}  // namespace

std::string Config_File_Path(const Converter_State& state) {
    const auto& name = state.Settings.File_CFG_Name;
    if (platform::Is_Absolute_Path(name)) {
        return name;
    }
    return state.Working_Folder + platform::Path_Separator + name;
}

std::int32_t Read_Profile_Integer(const platform::Profile_File& profile, std::string_view section,
                                  std::string_view key, std::int32_t default_value) {
    const auto text = profile.Read(section, key);
    if (!text) {
        return default_value;
    }
    return text::Text_To_Integer(*text).value_or(default_value);
}

Parameters_View Load_CFG(Converter_State& state) {
    auto& records = state.Config_Records;
    records.clear();
    const std::string path = Config_File_Path(state);
    if (platform::File_Exists(path)) {
        const platform::Profile_File profile(path);
        const std::int32_t count = Read_Profile_Integer(profile, "LOG", "Quantity_GEN", 0);
        if (count > Max_Parameter_Count) {
            Show_Parameters(state);
            throw platform::File_Error(path, "invalid configuration: \"Quantity_GEN\" is " +
                                                 std::to_string(count) + ", more than " +
                                                 std::to_string(Max_Parameter_Count));
        }
        if (count > 0) {
            records.resize(static_cast<std::size_t>(count));
        }
        if (count > 0 && profile.Section_Exists("GEN")) {
            for (std::size_t n = 1; n <= records.size(); ++n) {
                auto& record = records[n - 1];
                record.Name = profile.Read_String("GEN", Parameter_Key(n, "_Name"), "");
                record.Dim = profile.Read_String("GEN", Parameter_Key(n, "_Dim"), "");
                // Only the low 8 bits of the decimal places count.
                record.Prec = static_cast<std::uint8_t>(
                    Read_Profile_Integer(profile, "GEN", Parameter_Key(n, "_Prec"), 0) & 0xFF);
                record.Active =
                    Read_Profile_Integer(profile, "GEN", Parameter_Key(n, "_Active"), 1) != 0;
            }
        }
    }
    return Show_Parameters(state);
}

void Save_CFG(const Converter_State& state) {
    const std::string path = Config_File_Path(state);
    if (!platform::File_Exists(path)) {
        return;
    }
    platform::Profile_File profile(path);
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

Parameters_View Show_Parameters(Converter_State& state) {
    Parameters_View view;
    view.Config_Text = state.Settings.File_CFG_Name;
    Open_Language(state);
    for (auto& record : state.Config_Records) {
        std::string caption = Get_Text(state, record.Name);
        if (!record.Dim.empty()) {
            caption += ",";
            caption += Get_Text(state, record.Dim);
        }
        for (std::size_t k = 0; k < record.Title_Cells.size(); ++k) {
            const std::size_t start = k * Title_Cell_Width;
            record.Title_Cells[k] =
                start < caption.size() ? caption.substr(start, Title_Cell_Width) : std::string();
        }
        view.Items.push_back({std::move(caption), record.Active});
    }
    Close_Language(state);
    return view;
}

void Set_All_Active(Converter_State& state, bool active) {
    for (auto& record : state.Config_Records) {
        record.Active = active;
    }
}

}  // namespace converter
