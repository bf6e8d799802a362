#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Version.h"
#include "converter/core/settings/Converter_State.h"

namespace converter {

inline constexpr std::string_view Program_Version = Project_Version;

// A state for the given working folder and program base name: default settings (the
// recording folder is the working folder), the cell separator by the system language and the
// machine's decimal separator.
Converter_State Make_Converter_State(std::string working_folder, std::string program_base_name);

// The program base name of an executable path: its file name without folder and extension.
std::string Program_Base_Name_Of(std::string_view executable_path);

// A state as the program starts: the current folder, the running executable's base name, and
// the first start's defaults.
Converter_State Start_Converter_State();

// Without a settings file (the program's first start in its folder) tables are workbooks:
// they open the same in every spreadsheet program, where a .csv's cell separator follows the
// system's rule (a blank on English Windows, and every row lands in column A). A settings file
// keeps what it says; one without the format's key was written when .csv was the default.
void Use_First_Start_Defaults(Converter_State& state);

// Working folder, separator, program base name, ".ini".
std::string Settings_File_Path(const Converter_State& state);

// Reads the settings file when it exists: present text keys give their values, boolean keys
// only TRUE or FALSE. Throws platform::File_Error when it exists but cannot be read.
void Load_Settings(Converter_State& state);

// Writes the six settings back into the settings file, keeping its other lines; the later keys
// (Table_Format, Output_Folder, Time_Column, the window's size, the recent recordings) only when
// they differ from the default or the file holds them already, so a file written with the
// defaults keeps its six keys. Throws platform::File_Error naming the file.
void Save_Settings(Converter_State& state);

// "csv" or "xlsx", as the settings file and the command line name the table formats.
std::string_view Table_Format_Name(Table_Type format);
// The format of a name in any letter case; nothing for another text.
std::optional<Table_Type> Table_Format_Of(std::string_view name);
// ".csv" or ".xlsx".
std::string_view Table_Extension(Table_Type format);
// The format a file's name asks for: a workbook for one ending in ".xlsx" in any letter case,
// else a .csv table.
Table_Type Table_Format_Of_File(std::string_view path);

// "True" or "False", as the settings file writes its switches.
std::string Bool_To_Text(bool flag);

// ";" when the system language is Russian, otherwise a single blank.
char Field_Separator_For(std::string_view system_language_name);

}  // namespace converter
