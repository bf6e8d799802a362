/*
 * Opens a document through the Windows shell and turns a refusal into an Outcome with a readable
 * reason.
 */
#include "platform/Shell.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/windows/Wide.h"
#include "platform/windows/Windows_Error.h"

namespace platform {

Outcome Shell_Open(const std::string& path) {
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean the document was handed to its program.
    const std::intptr_t code = reinterpret_cast<std::intptr_t>(result);
    if (code <= 32) {
        const DWORD error = ::GetLastError();
        // A missing association can show in the returned code or in the last error; either gives
        // the dedicated reason instead of the system's text.
        if (code == SE_ERR_NOASSOC || error == ERROR_NO_ASSOCIATION) {
            return Outcome::Failed(std::string(No_Program_Reason));
        }
        return Outcome::Failed(Windows_Reason(error));
    }
    return {};
}

}  // namespace platform
