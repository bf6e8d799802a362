#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "manager/core/Manager_State.h"
#include "platform/File_Lock.h"
#include "platform/Files.h"

namespace manager {

// Reads slot n from Base_Dir + "Install.ini"; installed when its executable exists. A relative
// "Dir" is taken from the manager's folder; a "Name" that is no bare file name leaves the slot
// uninstalled, with a report in Start_Problems.
void Load_App_Install(Manager_State& state, std::uint8_t n);
void Load_All_Apps(Manager_State& state);
// Reads the slot App_Select names from the "Application.ini" of Program_Dir, else from
// "Install.ini"; App_Select becomes 0 when no name is found. Throws platform::File_Error.
void Load_Current_App(Manager_State& state);
// Makes the slot's folders and reads (or writes) its "Application.ini". Done once per slot.
// False, with a report in Start_Problems and the slot not installed, when the slot's name (as
// given or as "Application.ini" gives it) is no bare file name. Throws platform::File_Error
// naming the folder or file.
bool Open_App_History(Manager_State& state, std::uint8_t n);
// Writes the slot's Name, Ver and Date into its "Application.ini". Throws platform::File_Error.
void Save_App_Ini(const App_Data_Record& slot);

// A switch of the installed executable to the copy at source, of version ver of date: recorded
// ("Switching.ini" beside "Application.ini") before the executable is replaced and ended once
// "Application.ini" names the new version. A start that finds one unended records the version
// the executable really is (Open_App_History). Throws platform::File_Error.
void Begin_Switch(const App_Data_Record& slot, const std::string& source, const std::string& ver,
                  const std::string& date);
void End_Switch(const App_Data_Record& slot);
void Count_Apps(Manager_State& state);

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
// Takes the application's lock for an operation on slot s that changes its files, so two
// managers never change them at once. Nothing, with a report, when another manager holds it
// past Lock_Wait or it cannot be made (the report names the file and the system's reason).
std::optional<platform::File_Lock> Lock_Application(const Suite& suite, std::uint8_t s,
                                                    Reports& problems);

struct Operation_Result {
    bool Done = false;
    bool Was_Running = false;  // the application ran: it was stopped and started again
    Reports Problems;
    Reports Notes;  // what the technician should know of a run that went well
};

// Waits, in Wait_Step steps and for at most Wait_Limit, until no program of the executable runs.
bool Wait_Until_Gone(const Suite& suite, const std::string& executable);

// Ends slot s's running program (was_running tells whether one ran) and waits until no program
// of its executable is left. When one still runs after Wait_Limit, the program it ended, if that
// one is gone, is started again, and false comes back with a report.
bool Stop_Application(const Suite& suite, std::uint8_t s, bool& was_running, Reports& problems);

// Installs the archived executable of slot s's Name with the given version and date, which
// become the slot's (its record and "Application.ini"): the running program is stopped first
// and started again after. The old executable stays until its replacement is complete; when its
// version has no archived copy, it is archived first, so the technician can always switch back.
// Without such an archive nothing is done.
Operation_Result Set_Version(Suite& suite, std::uint8_t s, const std::string& ver,
                             const std::string& date);

enum class Run_Outcome { Started, Handed_To_Desktop, Already_Running, No_Executable, Not_Started };

// Done when the program runs (started, handed to the desktop, or running already); otherwise
// Problems says why, naming the slot and the executable.
struct Run_Result : Operation_Result {
    Run_Outcome Outcome = Run_Outcome::Not_Started;
    std::string Reason;  // the system's, when not started
};

// Starts slot s's executable in its folder, or hands it to the desktop's opener when it may not
// be run directly.
Run_Result Start_Slot_Program(const Suite& suite, std::uint8_t s);

// Slot s's program runs: switching its version or returning to a point ends it.
bool Application_Runs(const Suite& suite, std::uint8_t s);

// Starts slot s's application unless its program runs; under the application's lock, so two runs at
// once start one program, and none starts while another manager changes the files.
Run_Result Run_Application(const Suite& suite, std::uint8_t s);

// Starts the application again after a change when it ran before; a failure is reported.
void Restart_If_It_Ran(const Suite& suite, std::uint8_t s, Operation_Result& result);

}  // namespace manager
