#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manager/core/Slot_Operations.h"
#include "manager/core/Suite.h"

namespace manager {

struct Return_Result : Operation_Result {
    std::string New_Point;  // the name of the point the present files were saved in
    int Returned = 0;       // checked files now as the point holds them
    int Not_Returned = 0;   // checked files that are not: skipped, left as they were, failed
    int Not_Saved = 0;      // of those, present files left because they could not be saved
};

// Returns slot s to the recovery point (its folder name): saves the present copies of the files
// into a new point named after the moment the application was stopped, registers it, and puts
// the point's copies of the files (entries of the point's list) back; the application is
// started again after when it was running. The slot's record follows when the point's
// executable comes back. The lists of points are not read again: a window shows them anew.
Return_Result Return_To_Point(Suite& suite, std::uint8_t s, const std::string& point,
                              const std::vector<App_History_Record>& files);

}  // namespace manager
