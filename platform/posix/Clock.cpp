/*
 * Reads the system time and breaks it into local calendar fields, with the full year and months
 * from 1.
 */
#include "platform/Clock.h"

#include <time.h>

namespace platform {

Local_Date_Time Now_Local() {
    const time_t now = ::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace platform
