/*
 * Finds a running program by name in the service's process list and can end it. Both functions
 * share one search, which stops at the first match.
 */
#include "manager/core/General_Process.h"

#include "text/Text.h"

namespace manager {
namespace {

// The last dot marks the extension, so "My.App.exe" matches "my.app" as well as its full name.
bool Names_Match(std::string_view executable, std::string_view name) {
    if (text::Same_Ignoring_Case(executable, name)) {
        return true;
    }
    const auto dot = executable.rfind('.');
    return dot != std::string_view::npos &&
           text::Same_Ignoring_Case(executable.substr(0, dot), name);
}

}  // namespace

std::optional<std::int64_t> Find_Process_Id(Process_Service& processes, std::string_view name,
                                            bool terminate) {
    if (text::Trim_Text(name).empty()) {
        return std::nullopt;
    }
    const std::int64_t own = processes.Own_Id();
    for (const auto& process : processes.List()) {
        if (process.Id == own || !Names_Match(process.Executable_Name, name)) {
            continue;
        }
        if (terminate) {
            // The result is not looked at, and the id is returned either way; a caller that needs
            // the program gone has to wait for it.
            processes.Terminate(process.Id);
        }
        return process.Id;
    }
    return std::nullopt;
}

bool Find_Process(Process_Service& processes, std::string_view name, bool terminate) {
    return Find_Process_Id(processes, name, terminate).has_value();
}

}  // namespace manager
