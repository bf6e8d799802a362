#pragma once

#include <cstdint>
#include <string>

#include "common/File_Names.h"
#include "common/Keyed_Store.h"
#include "converter/core/configuration/Config_Record.h"
#include "converter/core/language/Language_State.h"
#include "converter/core/settings/Settings_Class.h"
#include "converter/core/workbook/Sheet_Rows.h"

namespace converter {

// Everything the converter keeps for one run of the program.
struct Converter_State {
    std::string Working_Folder;     // configurations, language files and settings live here
    std::string Program_Base_Name;  // names the settings file
    Settings_Class Settings;
    converter::Config_Records Config_Records;
    Language_State Language;
    char Field_Separator = ' ';    // written after every table cell
    char Decimal_Separator = '.';  // of the fixed-point cells
    // Rows of one workbook sheet, its title rows included; longer recordings go on to more sheets.
    std::int64_t Workbook_Sheet_Rows = Max_Sheet_Rows;
    common::Keyed_Store Keyed_Store;
    common::Path_Split Path_Split;
};

}  // namespace converter
