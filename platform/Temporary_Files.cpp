/*
 * Keeps a fixed table of the temporary files now being written and clears away those that earlier
 * runs left behind. Registering claims a free slot, whose number is the ticket that frees it
 * later. The clean-up works from folder listings instead: a pattern narrows the entries, a strict
 * name check confirms them, and Remove_If_Nobody_Holds decides about the file itself.
 */
#include "platform/Temporary_Files.h"

#include <cstring>
#include <string_view>

#include "platform/Files.h"
#include "platform/System_Listing.h"
#include "platform/Temporary_Registry.h"

namespace platform {
namespace {

// name, ".part-" and six letters or digits, as the replacements name their temporary files.
bool Is_Temporary_Name(std::string_view entry, std::string_view name) {
    constexpr std::string_view Marker = ".part-";
    constexpr std::size_t Suffix_Size = 6;
    // The length must match exactly: for a.doc the entry needs 5 + 6 + 6 = 17 characters.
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

}  // namespace

std::array<Temporary_Slot, Temporary_Slot_Count> Temporary_Slots;

int Register_Temporary(const std::string& path) {
    // The terminating zero must fit too, so 4095 characters are the longest path taken.
    if (path.size() >= sizeof Temporary_Slots[0].Path) {
        return -1;
    }
    for (std::size_t i = 0; i < Temporary_Slots.size(); ++i) {
        int expected = Temporary_Slot::Free;
        auto& slot = Temporary_Slots[i];
        if (slot.Slot_State.compare_exchange_strong(expected, Temporary_Slot::Filling)) {
            std::memcpy(slot.Path, path.c_str(), path.size() + 1);
            // Ready is stored after the path is complete, so a reader that checks for this state
            // sees no half-written name.
            slot.Slot_State.store(Temporary_Slot::Ready);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Unregister_Temporary(int ticket) {
    if (ticket >= 0 && static_cast<std::size_t>(ticket) < Temporary_Slots.size()) {
        Temporary_Slots[static_cast<std::size_t>(ticket)].Slot_State.store(Temporary_Slot::Free);
    }
}

void Remove_Leftover_Temporaries(const std::string& target) {
    const auto slash = target.find_last_of(Path_Separator == '\\' ? "\\/" : "/");
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (const auto& entry : System_Listing(folder, name + ".part-??????")) {
        // The name may itself hold * or ?, which the pattern would take as wildcards, so the exact
        // check follows.
        if (!entry.Is_Folder && Is_Temporary_Name(entry.Name, name)) {
            Remove_If_Nobody_Holds(folder + entry.Name);
        }
    }
}

void Remove_Leftover_Temporaries_In(const std::string& folder) {
    constexpr std::size_t Tail_Size = 12;  // ".part-" and six letters or digits
    for (const auto& entry : System_Listing(folder, "?*.part-??????")) {
        // With more than 12 characters the part before the tail is not empty and the subtraction
        // cannot wrap.
        if (!entry.Is_Folder && entry.Name.size() > Tail_Size &&
            Is_Temporary_Name(
                entry.Name,
                std::string_view(entry.Name).substr(0, entry.Name.size() - Tail_Size))) {
            Remove_If_Nobody_Holds(folder + entry.Name);
        }
    }
}

void Replacement_File::Remove_Leftovers() const {
    Remove_Leftover_Temporaries(Target_);
}

}  // namespace platform
