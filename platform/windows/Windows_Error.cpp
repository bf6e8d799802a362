#include "platform/windows/Windows_Error.h"

#include <windows.h>

namespace platform {

std::string Windows_Reason(unsigned long code) {
    char* buffer = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string reason = length > 0 && buffer != nullptr ? std::string(buffer, length)
                                                         : "error " + std::to_string(code);
    ::LocalFree(buffer);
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
