#pragma once

#include <windows.h>

namespace platform {

// A Windows handle, closed when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE handle) : Value(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (Valid()) {
            ::CloseHandle(Value);
        }
    }
    bool Valid() const { return Value != INVALID_HANDLE_VALUE && Value != nullptr; }
    // Gives up ownership: the caller closes it.
    HANDLE Release() {
        const HANDLE released = Value;
        Value = INVALID_HANDLE_VALUE;
        return released;
    }
    HANDLE Value;
};

}  // namespace platform
