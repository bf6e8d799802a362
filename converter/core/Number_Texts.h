#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace converter {

// The shortest text that reads back as sample / 10^decimals, for every sample of one decimal
// count, made once per conversion so that a sample becomes its workbook value by one copy.
// Slot layout: up to 15 characters, then the text's length in the last byte.
class Number_Texts {
  public:
    // 10^decimals is exact up to here, so every text has at most five digits and fits a slot.
    static constexpr int Max_Decimals = 22;
    static constexpr std::size_t Slot_Size = 16;

    explicit Number_Texts(int decimals);

    char* Write(char* out, std::int16_t sample) const {
        const unsigned char* slot = &Slots_[static_cast<std::uint16_t>(sample) * Slot_Size];
        std::memcpy(out, slot, Slot_Size);
        return out + slot[Slot_Size - 1];
    }

  private:
    std::unique_ptr<unsigned char[]> Slots_;
};

// 10 to the power decimals, as the workbook's numbers are divided by it.
double Decimal_Scale(int decimals);

// The shortest text that reads back as value; at most 24 characters.
char* Write_Shortest(char* out, double value);

}  // namespace converter
