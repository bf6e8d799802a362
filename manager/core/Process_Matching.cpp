/*
 * Finds the running program that belongs to an executable path, working on the process list that
 * Process_Service gives. Find_Process_Id does the search and Find_Process only reduces its answer
 * to yes or no; the first match in list order wins.
 */
#include "manager/core/Process_Matching.h"

#include <string_view>

#include "platform/Files.h"
#include "text/Text.h"

namespace manager {
namespace {

bool Names_Match(std::string_view executable, std::string_view name) {
    if (text::Same_Ignoring_Case(executable, name)) {
        return true;
    }
    const auto dot = executable.rfind('.');
    // Only the last extension is dropped: "scale.v2.exe" matches the name "scale.v2" but not
    // "scale".
    return dot != std::string_view::npos &&
           text::Same_Ignoring_Case(executable.substr(0, dot), name);
}

// The program's name: the path's file name without its extension.
std::string_view Program_Name(std::string_view path) {
    const auto separator = path.find_last_of("/\\");
    if (separator != std::string_view::npos) {
        path.remove_prefix(separator + 1);
    }
    return path.substr(0, path.rfind('.'));
}

}  // namespace

std::optional<std::int64_t> Find_Process_Id(Process_Service& processes,
                                            const std::string& executable_path, bool terminate) {
    const std::string_view name = Program_Name(executable_path);
    // A path such as "C:/suite/.exe", from a slot without a name, leaves nothing to match by.
    if (text::Trim_Text(name).empty()) {
        return std::nullopt;
    }
    const std::int64_t own = processes.Own_Id();
    for (const auto& process : processes.List()) {
        const bool matches = process.Executable_Path.empty()
                                 ? Names_Match(process.Executable_Name, name)
                                 : platform::Same_Path(process.Executable_Path, executable_path);
        if (process.Id == own || !matches) {
            continue;
        }
        // Terminate's outcome is not passed on; Stop_Application searches with false and ends the
        // program itself to keep the reason.
        if (terminate) {
            processes.Terminate(process.Id);
        }
        return process.Id;
    }
    return std::nullopt;
}

bool Find_Process(Process_Service& processes, const std::string& executable_path, bool terminate) {
    return Find_Process_Id(processes, executable_path, terminate).has_value();
}

}  // namespace manager
