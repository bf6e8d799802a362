#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace converter {

// A text for every 16-bit sample, made once per conversion so that a sample becomes its text by
// one copy. Slot layout: up to 15 characters, then the text's length in the last byte.
class Sample_Texts {
  public:
    static constexpr std::size_t Slot_Size = 16;

    // make(sample, out) writes the sample's text (at most Slot_Size - 1 characters) and gives its
    // length.
    template <typename Make>
    explicit Sample_Texts(Make&& make)
        : Slots_(std::make_unique_for_overwrite<unsigned char[]>(65536 * Slot_Size)) {
        for (std::int32_t sample = -32768; sample <= 32767; ++sample) {
            unsigned char* slot = &Slots_[static_cast<std::uint16_t>(sample) * Slot_Size];
            char text[64];
            const std::size_t length = make(static_cast<std::int16_t>(sample), text);
            std::memcpy(slot, text, length);
            slot[Slot_Size - 1] = static_cast<unsigned char>(length);
        }
    }

    // Copies the sample's text to out (which must have Slot_Size bytes of room) and gives the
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
