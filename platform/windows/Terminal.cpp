/*
 * Tells a console from redirected standard error by whether GetConsoleMode succeeds, and switches
 * console output to UTF-8.
 */
#include "platform/Terminal.h"

#include <windows.h>

namespace platform {

bool Standard_Error_Is_Terminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void Show_UTF8_On_Terminal() {
    ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace platform
