#include "platform/Processes.h"

// windows.h first: tlhelp32.h needs its types.
#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include "platform/Files.h"
#include "platform/windows/Handle.h"
#include "platform/windows/Wide.h"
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
    wchar_t buffer[MAX_PATH * 4] = {};
    DWORD length = MAX_PATH * 4;
    if (!::QueryFullProcessImageNameW(process.Value, 0, buffer, &length)) {
        return {};
    }
    return Utf8(std::wstring_view(buffer, length));
}

// ERROR_ELEVATION_REQUIRED, which MinGW's headers leave out.
constexpr DWORD Elevation_Required = 740;

// A program whose manifest asks for administrator rights cannot be created as a child: the
// shell starts it, asking the user for them first.
Outcome Start_Elevated(const std::string& executable, const std::string& folder) {
    const std::wstring file = Wide(executable);
    const std::wstring directory = Wide(folder);
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOASYNC;
    start.lpVerb = L"open";
    start.lpFile = file.c_str();
    start.lpDirectory = folder.empty() ? nullptr : directory.c_str();
    start.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&start)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_CANCELLED) {
            return Outcome::Failed("it asks for administrator rights, and they were not given");
        }
        return Outcome::Failed(Windows_Reason(error));
    }
    return {};
}

}  // namespace

std::vector<Process_Entry> List_Processes() {
    std::vector<Process_Entry> processes;
    const Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) {
        return processes;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Value, &entry); more;
         more = ::Process32NextW(snapshot.Value, &entry)) {
        const std::string name = Utf8(entry.szExeFile);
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
    const std::wstring program = Wide(executable);
    const std::wstring directory = Wide(folder);
    std::wstring command_line = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // No inherited handles; detached from this console and from its Ctrl+C.
    const DWORD flags = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
    if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, flags,
                          nullptr, folder.empty() ? nullptr : directory.c_str(), &startup,
                          &started)) {
        const DWORD error = ::GetLastError();
        if (error == Elevation_Required) {
            return Start_Elevated(executable, folder);
        }
        return Outcome::Failed(Windows_Reason(error));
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
