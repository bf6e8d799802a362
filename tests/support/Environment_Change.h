#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

// Sets one environment variable for a test and puts the old value back afterwards.
class Environment_Change {
  public:
    Environment_Change(std::string name, const std::string& value) : Name_(std::move(name)) {
        if (const char* old = std::getenv(Name_.c_str())) {
            Old_ = old;
        }
        Set(value);
    }
    Environment_Change(const Environment_Change&) = delete;
    Environment_Change& operator=(const Environment_Change&) = delete;
    ~Environment_Change() {
        if (Old_) {
            Set(*Old_);
        } else {
#ifdef _WIN32
            ::_putenv_s(Name_.c_str(), "");  // an empty value removes it there
#else
            ::unsetenv(Name_.c_str());
#endif
        }
    }

  private:
    void Set(const std::string& value) {
#ifdef _WIN32
        ::_putenv_s(Name_.c_str(), value.c_str());
#else
        ::setenv(Name_.c_str(), value.c_str(), 1);
#endif
    }

    std::string Name_;
    std::optional<std::string> Old_;
};

}  // namespace test_support
