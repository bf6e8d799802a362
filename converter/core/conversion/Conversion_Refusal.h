#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "converter/core/conversion/Convert_Result.h"
#include "text/Problem.h"

namespace converter {

// Why a conversion stopped: a message of the language with its values, put into words only
// when it is reported.
struct Conversion_Refused {
    Convert_Status Status;
    text::Problem Problem;
    bool Not_Created = false;    // the table cannot be made in its folder
    std::string Lock_File = {};  // the office lock file that alone holds the table
};

[[noreturn]] inline void Refuse(std::string key, std::vector<text::Problem> values) {
    throw Conversion_Refused{Convert_Status::Refused, {std::move(key), std::move(values)}};
}

[[noreturn]] inline void Fail(std::string key, std::vector<text::Problem> values) {
    throw Conversion_Refused{Convert_Status::Failed, {std::move(key), std::move(values)}};
}

// The table cannot be made in its folder: another output folder may help.
[[noreturn]] inline void Fail_Creating(std::string key, std::vector<text::Problem> values) {
    throw Conversion_Refused{Convert_Status::Failed, {std::move(key), std::move(values)}, true};
}

// That a recording's last frame holds only cut of a frame's entries samples: the recording was
// cut short or the configuration does not match it. Nothing for whole frames (cut 0).
inline std::optional<text::Problem> Cut_Frame_Problem(const std::string& recording,
                                                      std::int64_t cut, std::int64_t entries,
                                                      const std::string& configuration) {
    if (cut == 0) {
        return std::nullopt;
    }
    return text::Problem("MSG_Frame_Mismatch",
                         {recording, std::to_string(cut), std::to_string(entries), configuration});
}

[[noreturn]] inline void Cancel() {
    throw Conversion_Refused{Convert_Status::Cancelled, {"MSG_Cancelled", {}}};
}

}  // namespace converter
