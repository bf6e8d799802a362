#include "platform/Terminal.h"

#include <unistd.h>

namespace platform {

bool Standard_Error_Is_Terminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace platform
