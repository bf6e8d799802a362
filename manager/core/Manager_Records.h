#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace manager {

// One entry of a list: an archived version, a recovery point, or a file of a recovery point.
struct App_History_Record {
    std::string Dir;   // point folder name with a trailing separator, or a file's folder
    std::string Name;  // application name of an archived version, or a file's name
    std::string Ver;
    std::string Date;
};

// One application slot.
struct App_Data_Record {
    bool Installed = false;
    std::string Dir;  // as read: the folder above the application; once opened: the
                      // application folder itself, with a trailing separator
    std::string Name;
    std::string Ver;
    std::string Date;
    std::string History_App_Dir;
    std::string History_Rec_Dir;
    std::vector<App_History_Record> Versions;
    std::int32_t Versions_Count = 0;
    std::vector<App_History_Record> Points;
    std::int32_t Points_Count = 0;
};

// The separator as a text, for joining paths.
inline const std::string Separator(1, platform::Path_Separator);

inline constexpr std::size_t Slot_Count = 6;  // slots 0 to 5; 0 means none
using App_Data_Table = std::array<App_Data_Record, Slot_Count>;

}  // namespace manager
