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

// The current configuration file: working folder, separator, File_CFG_Name. A name that is
// already an absolute path is taken as it stands.
std::string Config_File_Path(const Converter_State& state);
// The configuration name in the folder, or the name itself when it is an absolute path.
std::string Config_File_Path(const std::string& folder, const std::string& name);

// The channels of the configuration at path, in frame order; none without such a file. A file
// that cannot be read throws platform::File_Error naming it; one with more than
// Max_Parameter_Count parameters, text::Problem_Error naming it.
Config_Records Load_Configuration(const std::string& path);
// Reads the current configuration into Config_Records, as Load_Configuration does; after an
// error the list is empty.
void Load_CFG(Converter_State& state);
// Writes every record's [GEN] keys into the current configuration file when it exists; the
// file is replaced whole. Throws platform::File_Error naming the file.
void Save_CFG(const Converter_State& state);

// Writes the [GEN] keys of every record, numbered from 1, into the profile (not saved).
void Write_Parameters(platform::Profile_File& profile, const Config_Records& records);

// Names (without extension) of the working folder's configurations, in listing order.
std::vector<std::string> Find_CFG_Files(const Converter_State& state);

// The channel's caption: the text of its name, then "," and its unit's when it has one, in the
// current language; between Open_Language and Close_Language.
std::string Channel_Caption(const Converter_State& texts, const Config_Record& record);
// Every channel's caption in the current language, in frame order.
std::vector<std::string> Channel_Captions(Converter_State& texts, const Config_Records& records);
// The caption cut into the table's title rows.
Title_Cells Title_Cells_Of(std::string_view caption);
// Every channel's title cells in the current language, in frame order.
std::vector<Title_Cells> Channel_Titles(Converter_State& texts, const Config_Records& records);

void Set_All_Active(Converter_State& state, bool active);

}  // namespace converter
