#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace manager::cli {

enum class Cli_Action { Run_Command, Help, Version, Usage_Error };

struct Cli_Request {
    Cli_Action Action = Cli_Action::Usage_Error;
    std::string Folder;                  // empty: the current folder
    std::string Command;                 // status, set-version, run, point, return
    std::uint8_t Slot = 0;               // 1 to 5, for the commands that take one
    std::vector<std::string> Arguments;  // what follows the slot
    std::string Error;
};

Cli_Request Parse_Cli(const std::vector<std::string>& arguments);

extern const char* const Usage_Text;

}  // namespace manager::cli
