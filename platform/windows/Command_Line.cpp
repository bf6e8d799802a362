/*
 * Returns the program's arguments as UTF-8, without the program name. They are split from the
 * UTF-16 command line because argv is in the ANSI code page, which cannot hold every character;
 * argv serves only if splitting fails.
 */
#include "platform/Command_Line.h"

// windows.h first: shellapi.h needs its types.
#include <windows.h>

#include <shellapi.h>

#include "platform/windows/Wide.h"

namespace platform {

std::vector<std::string> Program_Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                        : std::vector<std::string>{};
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(Utf8(wide[i]));
    }
    ::LocalFree(wide);
    return arguments;
}

}  // namespace platform
