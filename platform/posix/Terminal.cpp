#include "platform/Terminal.h"

#include <unistd.h>

namespace platform {

bool Standard_Error_Is_Terminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

void Show_UTF8_On_Terminal() {
    // Terminals here show UTF-8 already.
}

}  // namespace platform
