#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Outcome.h"

namespace platform {

struct Process_Entry {
    std::int64_t Id = 0;
    std::string Executable_Name;  // file name only, as "Tool.exe" or "tool"
    // The full path of the program file it runs, for a script the script's; empty when the
    // system does not tell it (another user's process).
    std::string Executable_Path;
};

// The running programs in the system's listing order. The executable name of a process is the
// file name part of its first command-line argument (cut at "/" and "\"), else its kernel
// command name; kernel threads and processes that have already ended are left out. The path is
// the process's program file; an interpreter running a script (a file beginning with "#!"
// that names the interpreter, given among its first arguments) gives the script's path.
std::vector<Process_Entry> List_Processes();

// The id of this process.
std::int64_t Own_Process_Id();

// Ends a process at once; it cannot catch or refuse this.
Outcome Terminate_Process(std::int64_t id);

// Starts a program in the given folder without a shell and without arguments, detached: its
// standard input, output and error are /dev/null, it inherits no other descriptor of the
// caller and runs in a session of its own, so it outlives the terminal and the caller.
Outcome Start_Program(const std::string& executable, const std::string& folder);

// The file may be run as a program by this user.
bool Is_Executable(const std::string& path);

}  // namespace platform
