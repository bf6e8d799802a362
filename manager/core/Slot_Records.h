#pragma once

#include <cstdint>
#include <string>

#include "manager/core/Manager_Records.h"
#include "manager/core/Suite.h"

namespace manager {

// The installed executable of an opened slot: its folder, its name, ".exe".
std::string Executable_Path(const App_Data_Record& slot);

// Reads slot n from Base_Dir + "Install.ini"; installed when its executable exists. A relative
// "Dir" is taken from the manager's folder; a "Name" that is no bare file name leaves the slot
// uninstalled, with a report in Start_Problems.
void Load_App_Install(Started_Suite& state, std::uint8_t n);
void Load_All_Apps(Started_Suite& state);
// Reads the slot App_Select names from the "Application.ini" of Program_Dir, else from
// "Install.ini"; App_Select becomes 0 when no name is found. Throws platform::File_Error.
void Load_Current_App(Started_Suite& state);
// Makes the slot's folders and reads (or writes) its "Application.ini". Done once per slot.
// False, with a report in Start_Problems and the slot not installed, when the slot's name (as
// given or as "Application.ini" gives it) is no bare file name. Throws platform::File_Error
// naming the folder or file.
bool Open_App_History(Started_Suite& state, std::uint8_t n);
// Writes the slot's Name, Ver and Date into its "Application.ini". Throws platform::File_Error.
void Save_App_Ini(const App_Data_Record& slot);

// A switch of the installed executable to the copy at source, of version ver of date: recorded
// ("Switching.ini" beside "Application.ini") before the executable is replaced and ended once
// "Application.ini" names the new version. A start that finds one unended records the version
// the executable really is (Open_App_History). Throws platform::File_Error.
void Begin_Switch(const App_Data_Record& slot, const std::string& source, const std::string& ver,
                  const std::string& date);
void End_Switch(const App_Data_Record& slot);
void Count_Apps(Started_Suite& state);

struct Installed_Version {
    std::string Ver;
    std::string Date;
};
// The version installed in the slot, as its "Application.ini" names it; what that file lacks
// (or a file that cannot be read), from the slot's record.
Installed_Version Read_Installed_Version(const App_Data_Record& slot);

// "Manager.lock" in the History folder of an opened slot's application: a folder the manager
// writes in any case (the suite folder itself may be closed to it, a drive's root say).
std::string Application_Lock_Path(const App_Data_Record& slot);
}  // namespace manager
