#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "converter/core/conversion/Conversion_Refusal.h"

namespace converter::cli {

struct Frame_Range {
    std::int64_t First = 0;  // from 0
    std::int64_t Count = 0;
};

// The frames of rows FIRST-LAST (from 1) as --rows gives them, or of all frames without; a LAST
// past the recording's end stops at its end. Refuses naming path when FIRST is past it.
inline Frame_Range Rows_Range(const std::optional<std::pair<std::int64_t, std::int64_t>>& rows,
                              const std::string& path, std::int64_t frames) {
    if (!rows) {
        return {0, frames};
    }
    if (rows->first > frames) {
        Refuse("MSG_Stats_Outside", {path, std::to_string(rows->first),
                                     std::to_string(rows->second), std::to_string(frames)});
    }
    return {rows->first - 1, std::min(rows->second, frames) - (rows->first - 1)};
}

}  // namespace converter::cli
