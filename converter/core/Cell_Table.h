#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace converter {

// Every table cell (fixed-point text and field separator) of one decimal count, made once per
// conversion so that a sample becomes its cell by one copy. Slot layout: up to 15 characters,
// then the cell's length in the last byte.
class Cell_Table {
  public:
    static constexpr int Max_Decimals = 9;  // longest cell "-0.000032768" and separator fit
    static constexpr std::size_t Slot_Size = 16;

    Cell_Table(int decimals, char decimal_separator, char field_separator);

    // Copies the sample's cell to out (which must have Slot_Size bytes of room) and gives the
    // position after it.
    char* Write(char* out, std::int16_t sample) const {
        const unsigned char* slot = &Slots_[static_cast<std::uint16_t>(sample) * Slot_Size];
        std::memcpy(out, slot, Slot_Size);
        return out + slot[Slot_Size - 1];
    }

  private:
    std::unique_ptr<unsigned char[]> Slots_;
};

}  // namespace converter
