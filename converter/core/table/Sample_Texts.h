#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace converter {

// A text for every 16-bit sample, made once per conversion so that a sample becomes its text by
// one copy of fixed size. Slot layout: up to Slot_Bytes - 1 characters, then the text's length
// in the last byte.
template <std::size_t Slot_Bytes>
class Sample_Texts {
  public:
    static constexpr std::size_t Slot_Size = Slot_Bytes;
    static_assert(Slot_Size <= 64);

    // make(sample, out) writes the sample's text (at most 64 characters) and gives its length.
    template <typename Make>
    explicit Sample_Texts(Make&& make)
        : Slots_(std::make_unique_for_overwrite<unsigned char[]>(65536 * Slot_Size)) {
        for (std::int32_t sample = -32768; sample <= 32767; ++sample) {
            unsigned char* slot = &Slots_[static_cast<std::uint16_t>(sample) * Slot_Size];
            char text[64];
            const std::size_t length = make(static_cast<std::int16_t>(sample), text);
            Complete_ = Complete_ && length < Slot_Size;
            std::memcpy(slot, text, std::min(length, Slot_Size - 1));
            slot[Slot_Size - 1] = static_cast<unsigned char>(std::min(length, Slot_Size - 1));
        }
    }

    // Whether every text fit its slot; a table where one did not must not be used.
    bool Complete() const { return Complete_; }

    // Copies the sample's text to out (which must have Slot_Size bytes of room) and gives the
    // position after it.
    char* Write(char* out, std::int16_t sample) const {
        const unsigned char* slot = &Slots_[static_cast<std::uint16_t>(sample) * Slot_Size];
        std::memcpy(out, slot, Slot_Size);
        return out + slot[Slot_Size - 1];
    }

  private:
    std::unique_ptr<unsigned char[]> Slots_;
    bool Complete_ = true;
};

}  // namespace converter
