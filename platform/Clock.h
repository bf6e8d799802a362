/*
 * Gives the local date and time of the computer as separate calendar fields.
 */
#pragma once

namespace platform {

struct Local_Date_Time {
    int Year = 0;
    int Month = 0;  // 1 to 12
    int Day = 0;
    int Hour = 0;  // 0 to 23
    int Minute = 0;
    int Second = 0;
};

Local_Date_Time Now_Local();

}  // namespace platform
