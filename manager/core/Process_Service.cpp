/*
 * Passes each process, shell and clock request of the manager on to the platform layer and hands
 * its answer back unchanged. It keeps no state, so every List or Now asks the system afresh.
 */
#include "manager/core/Process_Service.h"

#include <thread>

#include "platform/Shell.h"

namespace manager {

std::vector<platform::Process_Entry> System_Processes::List() {
    return platform::List_Processes();
}

std::int64_t System_Processes::Own_Id() {
    return platform::Own_Process_Id();
}

platform::Outcome System_Processes::Terminate(std::int64_t id) {
    return platform::Terminate_Process(id);
}

platform::Outcome System_Processes::Start(const std::string& executable,
                                          const std::string& folder) {
    return platform::Start_Program(executable, folder);
}

platform::Outcome System_Processes::Open_With_Desktop(const std::string& path) {
    return platform::Shell_Open(path);
}

bool System_Processes::Is_Executable(const std::string& path) {
    return platform::Is_Executable(path);
}

// Blocks the calling thread for at least this time; Wait_Until_Gone and Set_Version pause through
// here, so a scripted service can replace the waiting.
void System_Processes::Sleep(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

platform::Local_Date_Time System_Processes::Now() {
    return platform::Now_Local();
}

}  // namespace manager
