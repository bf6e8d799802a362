/*
 * Gives the current local date and time to the second, dropping milliseconds.
 */
#include "platform/Clock.h"

#include <windows.h>

namespace platform {

Local_Date_Time Now_Local() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace platform
