#pragma once

#include <string>

namespace platform {

// The temporary files of replacements in progress (Replacement_File), so that a program ended
// by a signal leaves none behind. A path too long for the registry, or one more than it holds,
// is simply not removed then.
int Register_Temporary(const std::string& path);  // a ticket, or -1
void Unregister_Temporary(int ticket);

// SIGTERM, SIGHUP and SIGINT (on Windows: Ctrl+C, Ctrl+Break and the closing of the console)
// remove the registered temporary files before the program ends as the signal would end it.
// Each program calls this once at its start.
void Remove_Temporaries_On_Signals();

// Leftovers of earlier replacements of the file at target that were never completed (their
// program was killed): the names target + ".part-" + six letters or digits that no process
// holds open (POSIX: locked) any more. Removed; what cannot be removed stays.
void Remove_Leftover_Temporaries(const std::string& target);

// The same for every file of folder (a path ending in a separator): name + ".part-" + six
// letters or digits, where name is not empty.
void Remove_Leftover_Temporaries_In(const std::string& folder);

}  // namespace platform
