#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "manager/core/Process_Service.h"

namespace manager {

// A program of this name runs: its executable name, with or without its extension, equals the
// name (ASCII letters without regard to case). With terminate, the first one found is ended.
// An empty or blank name finds nothing; the manager's own process is never matched.
bool Find_Process(Process_Service& processes, std::string_view name, bool terminate);

// As Find_Process, giving the id of the program found.
std::optional<std::int64_t> Find_Process_Id(Process_Service& processes, std::string_view name,
                                            bool terminate);

}  // namespace manager
