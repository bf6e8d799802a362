/*
 * Turns a Windows error code into a short reason: common codes become their errno counterparts,
 * others take the system's message, and a code without one is given as a number.
 */
#include "platform/windows/Windows_Error.h"

#include <windows.h>

#include <cerrno>

#include "platform/windows/Wide.h"

namespace platform {

std::string Windows_Reason(unsigned long code) {
    // The everyday failures read as on every other system, in the C library's words.
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return System_Reason(ENOENT);
        case ERROR_ACCESS_DENIED:
            return System_Reason(EACCES);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return System_Reason(ENOSPC);
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return System_Reason(EEXIST);
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return System_Reason(ENOMEM);
        case ERROR_BAD_EXE_FORMAT:
            return System_Reason(ENOEXEC);
        default:
            break;
    }
    wchar_t* buffer = nullptr;
    // Windows allocates the text itself and stores its address through the cast pointer, so
    // LocalFree must release it once Utf8 has copied it. Inserts are ignored because no arguments
    // are passed.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string reason = length > 0 && buffer != nullptr ? Utf8(std::wstring_view(buffer, length))
                                                         : "error " + std::to_string(code);
    ::LocalFree(buffer);
    // System messages usually end in a full stop and a line break, which would spoil "PATH:
    // reason"; "Failed.\r\n" becomes "Failed".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason;
}

File_Error Make_Windows_File_Error(const std::string& path, unsigned long code) {
    return File_Error(path, Windows_Reason(code));
}

}  // namespace platform
