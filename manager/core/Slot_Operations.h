#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "manager/core/Manager_Records.h"
#include "manager/core/Suite.h"
#include "platform/File_Lock.h"

namespace manager {

// Takes the application's lock for an operation on slot s that changes its files, so two
// managers never change them at once. Nothing, with a report, when another manager holds it
// past Lock_Wait or it cannot be made (the report names the file and the system's reason).
std::optional<platform::File_Lock> Lock_Application(const Suite& suite, std::uint8_t s,
                                                    text::Problems& problems);

struct Operation_Result {
    bool Done = false;
    bool Was_Running = false;  // the application ran: it was stopped and started again
    text::Problems Problems;
    text::Problems Notes;  // what the technician should know of a run that went well
};

// Waits, in Wait_Step steps and for at most Wait_Limit, until no program of the executable runs.
bool Wait_Until_Gone(const Suite& suite, const std::string& executable);

// Ends slot s's running program (was_running tells whether one ran) and waits until no program
// of its executable is left. When one still runs after Wait_Limit, the program it ended, if that
// one is gone, is started again, and false comes back with a report.
bool Stop_Application(const Suite& suite, std::uint8_t s, bool& was_running,
                      text::Problems& problems);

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
    text::Problem Reason;  // why not: the system's reason, or that another manager works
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
