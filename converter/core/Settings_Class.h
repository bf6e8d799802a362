#pragma once

#include <string>

namespace converter {

// The converter's remembered settings, kept in the settings file between runs.
struct Settings_Class {
    std::string File_CFG_Name = "KV_ECU.cfg";
    std::string File_OSC_Path;  // the working folder until a recording is opened
    std::string File_OSC_Name;
    std::string Language;
    bool Line_Number = false;
    bool Launch_Excel = true;
};

}  // namespace converter
