/*
 * Fills the slots that Write copies from, one for each 16-bit sample; decimals must lie within 0
 * to Max_Decimals, for which the text buffer is sized.
 */
#include "converter/core/Cell_Table.h"

#include "converter/core/Fixed_Point.h"

namespace converter {

Cell_Table::Cell_Table(int decimals, char decimal_separator, char field_separator)
    : Slots_(std::make_unique_for_overwrite<unsigned char[]>(65536 * Slot_Size)) {
    // Sign, "0", separator and the decimals, then the field separator, before the length byte.
    static_assert(3 + Max_Decimals + 1 <= Slot_Size - 1);
    for (std::int32_t sample = -32768; sample <= 32767; ++sample) {
        // The cast puts negative samples in the upper half: -1 takes slot 65535. Write indexes
        // alike, so change both together.
        unsigned char* slot = &Slots_[static_cast<std::uint16_t>(sample) * Slot_Size];
        char text[Fixed_Point_Size(Max_Decimals)];
        std::size_t length = Format_Fixed_Point(text, sample, decimals, decimal_separator);
        text[length++] = field_separator;
        std::memcpy(slot, text, length);
        slot[Slot_Size - 1] = static_cast<unsigned char>(length);
    }
}

}  // namespace converter
