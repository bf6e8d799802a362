#include "platform/Files.h"

namespace platform {

void Replace_File(const std::string& path, const std::string& contents) {
    Replacement_File file(path);
    file.Write(contents);
    file.Commit();
}

}  // namespace platform
