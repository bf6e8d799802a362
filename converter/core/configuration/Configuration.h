#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/settings/Converter_State.h"
#include "platform/Profile_File.h"

namespace converter {

// More parameters than any recording frame could sensibly hold: such a count is refused.
inline constexpr std::int32_t Max_Parameter_Count = 10000;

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

// The current configuration file: working folder, separator, File_CFG_Name. A name that is
// already an absolute path is taken as it stands.
std::string Config_File_Path(const Converter_State& state);

// An integer key of a profile: decimal, or hexadecimal after "$" or "0x"; a missing or
// non-numeric value gives default_value.
std::int32_t Read_Profile_Integer(const platform::Profile_File& profile, std::string_view section,
                                  std::string_view key, std::int32_t default_value);

// Reads the current configuration into Config_Records, then Show_Parameters. A missing file
// gives an empty list. A file with more than Max_Parameter_Count parameters leaves the list
// empty and throws platform::File_Error naming it; so does a file that cannot be read. After
// such an error Show_Parameters gives the (empty) view to show.
Parameters_View Load_CFG(Converter_State& state);

// Writes every record's [GEN] keys into the current configuration file when it exists; the
// file is replaced whole. Throws platform::File_Error naming the file.
void Save_CFG(const Converter_State& state);

// Writes the [GEN] keys of every record, numbered from 1, into the profile (not saved).
void Write_Parameters(platform::Profile_File& profile, const Config_Records& records);

// Names (without extension) of the working folder's configurations, in listing order.
std::vector<std::string> Find_CFG_Files(const Converter_State& state);

// Builds every record's caption and title cells in the current language.
Parameters_View Show_Parameters(Converter_State& state);

void Set_All_Active(Converter_State& state, bool active);

}  // namespace converter
