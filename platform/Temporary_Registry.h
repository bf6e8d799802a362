#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string>

namespace platform {

// The registry behind Register_Temporary, read by the signal handlers: fixed storage and
// atomic states only, so a handler may walk it at any moment.
struct Temporary_Slot {
    enum State : int { Free = 0, Filling = 1, Ready = 2 };
    std::atomic<int> Slot_State{Free};
    char Path[4096] = {};
};

inline constexpr std::size_t Temporary_Slot_Count = 64;
extern std::array<Temporary_Slot, Temporary_Slot_Count> Temporary_Slots;

// Removes every registered file; safe inside a signal handler. Defined per system.
void Remove_Registered_Temporaries();

// Removes a leftover temporary file unless a replacement in progress holds it (POSIX: a lock;
// Windows: an open handle). Defined per system.
void Remove_If_Nobody_Holds(const std::string& path);

}  // namespace platform
