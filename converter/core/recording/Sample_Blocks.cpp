/*
 * Reaches a 64-bit file offset by relative seeks from the start.
 */
#include "converter/core/recording/Sample_Blocks.h"

#include <limits>

namespace converter {

bool Seek_To(std::FILE* file, std::int64_t offset) {
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    while (offset > 0) {
        // Where long has 32 bits, an offset of 3,000,000,000 takes two steps: 2,147,483,647 and
        // then 852,516,353.
        const long step =
            static_cast<long>(std::min<std::int64_t>(offset, std::numeric_limits<long>::max()));
        if (std::fseek(file, step, SEEK_CUR) != 0) {
            return false;
        }
        offset -= step;
    }
    return true;
}

}  // namespace converter
