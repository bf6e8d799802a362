#include "platform/Temporary_Files.h"

#include <cstring>

#include "platform/Temporary_Registry.h"

namespace platform {

std::array<Temporary_Slot, Temporary_Slot_Count> Temporary_Slots;

int Register_Temporary(const std::string& path) {
    if (path.size() >= sizeof Temporary_Slots[0].Path) {
        return -1;
    }
    for (std::size_t i = 0; i < Temporary_Slots.size(); ++i) {
        int expected = Temporary_Slot::Free;
        auto& slot = Temporary_Slots[i];
        if (slot.Slot_State.compare_exchange_strong(expected, Temporary_Slot::Filling)) {
            std::memcpy(slot.Path, path.c_str(), path.size() + 1);
            slot.Slot_State.store(Temporary_Slot::Ready);
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Is_Temporary_Name(std::string_view entry, std::string_view name) {
    constexpr std::string_view Marker = ".part-";
    constexpr std::size_t Suffix_Size = 6;
    if (entry.size() != name.size() + Marker.size() + Suffix_Size || !entry.starts_with(name) ||
        entry.substr(name.size(), Marker.size()) != Marker) {
        return false;
    }
    for (const char c : entry.substr(name.size() + Marker.size())) {
        const bool letter_or_digit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter_or_digit) {
            return false;
        }
    }
    return true;
}

void Unregister_Temporary(int ticket) {
    if (ticket >= 0 && static_cast<std::size_t>(ticket) < Temporary_Slots.size()) {
        Temporary_Slots[static_cast<std::size_t>(ticket)].Slot_State.store(Temporary_Slot::Free);
    }
}

}  // namespace platform
