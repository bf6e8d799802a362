#pragma once

#include <cstdint>
#include <string>

#include "manager/core/General_App.h"
#include "manager/core/Manager_State.h"

namespace manager {

struct Return_Result : Operation_Result {
    std::string New_Point;  // the name of the point the present files were saved in
    int Returned = 0;       // checked files now as the point holds them
    int Not_Returned = 0;   // checked files that are not: skipped, left as they were, failed
    int Not_Saved = 0;      // of those, present files left because they could not be saved
};

// Saves the present copies of the checked files into a new point named after the moment the
// application was stopped, registers it, and puts the chosen point's copies back; the
// application is started again after when it was running.
Return_Result Return_To_Point(Manager_State& state);

}  // namespace manager
