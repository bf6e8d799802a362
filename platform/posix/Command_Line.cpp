/*
 * Returns the arguments after the program name, or none when there are none.
 */
#include "platform/Command_Line.h"

namespace platform {

std::vector<std::string> Program_Arguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

}  // namespace platform
