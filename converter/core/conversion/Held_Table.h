#pragma once

#include <string>

namespace converter {

// Refuses, as a conversion does, a table that cannot be replaced now: open in another program
// (a lock, an office program's lock file beside it, a read-only file) or on a read-only volume.
// Throws Conversion_Refused saying why and what to do; nothing is touched.
void Refuse_If_Held(const std::string& table);

}  // namespace converter
