#include "platform/Shell.h"

#include <windows.h>

#include <cstdint>

#include "platform/windows/Wide.h"
#include "platform/windows/Windows_Error.h"

namespace platform {

Outcome Shell_Open(const std::string& path) {
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean the document was handed to its program.
    if (reinterpret_cast<std::intptr_t>(result) <= 32) {
        return Outcome::Failed(Windows_Reason(::GetLastError()));
    }
    return {};
}

}  // namespace platform
