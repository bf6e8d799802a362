#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// A file that exists but cannot be read, written or replaced. The text names the file and
// gives the system's reason, ready to be shown to the user as it stands.
class File_Error : public std::runtime_error {
  public:
    File_Error(std::string path, std::string reason)
        : std::runtime_error(path + ": " + reason),
          Path_(std::move(path)),
          Reason_(std::move(reason)) {}

    const std::string& Path() const { return Path_; }
    const std::string& Reason() const { return Reason_; }

  private:
    std::string Path_;
    std::string Reason_;
};

// The system's text for an error number ("No space left on device").
std::string System_Reason(int error_number);

// "PATH: reason" from an error number.
File_Error Make_File_Error(const std::string& path, int error_number);

}  // namespace platform
