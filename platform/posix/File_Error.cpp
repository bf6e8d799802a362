/*
 * Builds the error for a path from an errno value and its system text.
 */
#include "platform/File_Error.h"

#include <cstring>

namespace platform {

File_Error Make_File_Error(const std::string& path, int error_number) {
    return File_Error(path + ": " + std::strerror(error_number));
}

}  // namespace platform
