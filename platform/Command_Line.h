#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's arguments after its own name, in UTF-8 as every path inside the programs: on
// Windows read from the wide command line, since argv holds only what the system's code page
// can (a name in another script arrives as "?").
std::vector<std::string> Program_Arguments(int argc, char** argv);

}  // namespace platform
