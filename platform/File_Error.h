#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A file that exists but cannot be read, written or replaced. The text names the file and
// gives the system's reason, ready to be shown to the user as it stands.
class File_Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "PATH: reason" from an errno value.
File_Error Make_File_Error(const std::string& path, int error_number);

}  // namespace platform
