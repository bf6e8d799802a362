#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "manager/core/Manager_Records.h"
#include "manager/core/Process_Service.h"
#include "text/Problem.h"

namespace manager {

// The suite the manager looks after and what depends on the machine: all that the operations on
// its applications work with. Slots 1 to 5; a window's state adds what it shows.
struct Suite {
    App_Data_Table App_Data;
    std::string Program_Dir;  // the manager's folder, with a trailing separator
    std::string Base_Dir;     // the suite folder above it, with a trailing separator (or empty)

    Process_Service* Processes = nullptr;
    // A stopped program must be gone within this time, watched in Wait_Step steps.
    std::chrono::milliseconds Wait_Step{100};
    std::chrono::milliseconds Wait_Limit{10000};
    // Another manager working on the suite is waited for this long, then the change is refused.
    std::chrono::milliseconds Lock_Wait{5000};
};

// What the start of the manager found: the suite with its slots opened, the slot to show first
// (0: none), how many are installed, and the problems met on the way.
struct Started_Suite : Suite {
    std::uint8_t App_Select = 0;
    std::uint8_t App_Count = 0;
    text::Problems
        Start_Problems;  // slots of "Install.ini" or "Application.ini" that were passed over
};

// "slot N (Name)", the first value of most of the operations' problems.
text::Problem Slot_Label(const Suite& suite, std::uint8_t slot);

// Lists the archived executables ("*.exe" in History_App_Dir) of every opened slot.
void Scan_Versions(Suite& suite);
// Lists the recovery points (folders of History_Rec_Dir holding a "Recovery.ini") of every
// opened slot. A folder that holds files but no list (a return interrupted long ago, a copy by
// hand) is not a point: the result names it and what it holds.
text::Problems Scan_Points(Suite& suite);

}  // namespace manager
