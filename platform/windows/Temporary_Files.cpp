#include "platform/Temporary_Files.h"

#include <windows.h>

#include <string_view>

#include "platform/Temporary_Registry.h"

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
            ::DeleteFileA(slot.Path);
        }
    }
}

void Remove_Temporaries_On_Signals() {
    ::SetConsoleCtrlHandler(Remove_On_Console_Event, TRUE);
}

void Remove_Leftover_Temporaries(const std::string& target) {
    const auto slash = target.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    WIN32_FIND_DATAA found{};
    const HANDLE search = ::FindFirstFileA((target + ".part-??????").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::string_view entry = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            !Is_Temporary_Name(entry, name)) {
            continue;
        }
        // Opened by nobody else (a replacement in progress keeps its file open): removed when
        // this handle closes.
        const HANDLE leftover =
            ::CreateFileA((folder + std::string(entry)).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (leftover != INVALID_HANDLE_VALUE) {
            ::CloseHandle(leftover);
        }
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

}  // namespace platform
