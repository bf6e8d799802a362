#pragma once

#include <string>
#include <utility>

namespace platform {

// What a system call that may fail did: done, or not done with the system's reason.
class Outcome {
  public:
    Outcome() = default;
    static Outcome Failed(std::string reason) {
        Outcome outcome;
        outcome.Failed_ = true;
        outcome.Reason_ = std::move(reason);
        return outcome;
    }

    explicit operator bool() const { return !Failed_; }
    const std::string& Reason() const { return Reason_; }

  private:
    bool Failed_ = false;
    std::string Reason_;
};

}  // namespace platform
