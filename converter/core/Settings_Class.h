#pragma once

#include <string>

namespace converter {

// The file a conversion writes: a text table, or a workbook that opens alike in every locale.
enum class Table_Type { Csv, Xlsx };

// The converter's remembered settings, kept in the settings file between runs.
struct Settings_Class {
    std::string File_CFG_Name = "KV_ECU.cfg";
    std::string File_OSC_Path;  // the working folder until a recording is opened
    std::string File_OSC_Name;
    std::string Language;
    bool Line_Number = false;
    bool Launch_Excel = true;
    Table_Type Table_Format = Table_Type::Csv;
};

}  // namespace converter
