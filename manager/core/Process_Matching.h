#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "manager/core/Process_Service.h"

namespace manager {

// A program of the executable at this path runs. A process whose path the system tells
// matches by that path alone, so a program of the same name elsewhere is never taken for the
// application; one whose path is unknown matches by name: its executable name, with or without
// its extension, equals the path's file name without extension (ASCII letters without regard
// to case). With terminate, the first one found is ended. An empty path finds nothing; the
// manager's own process is never matched.
bool Find_Process(Process_Service& processes, const std::string& executable_path, bool terminate);

// As Find_Process, giving the id of the program found.
std::optional<std::int64_t> Find_Process_Id(Process_Service& processes,
                                            const std::string& executable_path, bool terminate);

}  // namespace manager
