#include "platform/Temporary_Files.h"

#include <windows.h>

#include <string>

#include "platform/Temporary_Registry.h"
#include "platform/windows/Wide.h"

namespace platform {
namespace {

BOOL WINAPI Remove_On_Console_Event(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        Remove_Registered_Temporaries();
    }
    return FALSE;  // the program ends as it would have
}

}  // namespace

void Remove_Registered_Temporaries() {
    for (auto& slot : Temporary_Slots) {
        if (slot.Slot_State.load() == Temporary_Slot::Ready) {
            // A console event runs its handler on a thread of its own: no signal's limits.
            ::DeleteFileW(Wide(slot.Path).c_str());
        }
    }
}

void Remove_Temporaries_On_Signals() {
    ::SetConsoleCtrlHandler(Remove_On_Console_Event, TRUE);
}

void Remove_If_Nobody_Holds(const std::string& path) {
    // Opened by nobody else (a replacement in progress keeps its file open): removed when this
    // handle closes.
    const HANDLE leftover = ::CreateFileW(Wide(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (leftover != INVALID_HANDLE_VALUE) {
        ::CloseHandle(leftover);
    }
}

}  // namespace platform
