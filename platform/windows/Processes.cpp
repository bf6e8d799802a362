#include "platform/Processes.h"

// windows.h first: tlhelp32.h needs its types.
#include <windows.h>

#include <tlhelp32.h>

#include "platform/Files.h"
#include "platform/windows/Handle.h"
#include "platform/windows/Windows_Error.h"
#include "text/Text.h"

namespace platform {
namespace {

// How long Terminate_Process waits for the process to be gone, so its executable may be
// replaced at once.
constexpr DWORD Exit_Wait_Milliseconds = 10000;

// The full path of a process's program file; empty when the process cannot be asked.
std::string Image_Path(DWORD id) {
    const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process.Valid()) {
        return {};
    }
    char buffer[MAX_PATH * 4] = {};
    DWORD length = sizeof buffer;
    if (!::QueryFullProcessImageNameA(process.Value, 0, buffer, &length)) {
        return {};
    }
    return std::string(buffer, length);
}

}  // namespace

std::vector<Process_Entry> List_Processes() {
    std::vector<Process_Entry> processes;
    const Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) {
        return processes;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot.Value, &entry); more;
         more = ::Process32Next(snapshot.Value, &entry)) {
        const std::string name = entry.szExeFile;
        if (entry.th32ProcessID != 0 && !name.empty()) {
            processes.push_back({static_cast<std::int64_t>(entry.th32ProcessID), name,
                                 Image_Path(entry.th32ProcessID)});
        }
    }
    return processes;
}

std::int64_t Own_Process_Id() {
    return static_cast<std::int64_t>(::GetCurrentProcessId());
}

Outcome Terminate_Process(std::int64_t id) {
    if (id <= 0 || id > 0xFFFFFFFF) {
        return Outcome::Failed(Windows_Reason(ERROR_INVALID_PARAMETER));
    }
    const Handle process(
        ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(id)));
    if (!process.Valid()) {
        return Outcome::Failed(Windows_Reason(::GetLastError()));
    }
    if (!::TerminateProcess(process.Value, 1)) {
        return Outcome::Failed(Windows_Reason(::GetLastError()));
    }
    // Ending is asynchronous; until the process is gone its executable cannot be replaced.
    ::WaitForSingleObject(process.Value, Exit_Wait_Milliseconds);
    return {};
}

Outcome Start_Program(const std::string& executable, const std::string& folder) {
    // The program's own path is its only argument, quoted for names with blanks.
    std::string command_line = "\"" + executable + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // No inherited handles; detached from this console and from its Ctrl+C.
    const DWORD flags = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
    if (!::CreateProcessA(executable.c_str(), command_line.data(), nullptr, nullptr, FALSE, flags,
                          nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        return Outcome::Failed(Windows_Reason(::GetLastError()));
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return {};
}

bool Is_Executable(const std::string& path) {
    // Windows runs a program by its name: the executable extensions, nothing else.
    if (!File_Exists(path)) {
        return false;
    }
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    const std::string_view extension = std::string_view(path).substr(dot);
    return text::Same_Ignoring_Case(extension, ".exe") ||
           text::Same_Ignoring_Case(extension, ".com");
}

}  // namespace platform
