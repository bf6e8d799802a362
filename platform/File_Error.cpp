/*
 * Turns system error numbers into strerror text, copied at once into a string, for File_Error
 * objects.
 */
#include "platform/File_Error.h"

#include <cstring>

namespace platform {

std::string System_Reason(int error_number) {
    return std::strerror(error_number);
}

File_Error Make_File_Error(const std::string& path, int error_number) {
    return File_Error(path, System_Reason(error_number));
}

}  // namespace platform
