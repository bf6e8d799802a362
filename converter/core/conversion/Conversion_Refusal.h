#pragma once

#include <string>
#include <utility>
#include <vector>

#include "converter/core/conversion/Convert_Result.h"

namespace converter {

// Why a conversion stopped: a message of the language (its key and the values of its places),
// put into words in the language only when it is reported.
struct Conversion_Refused {
    Convert_Status Status;
    std::string Key;  // empty: the first value is the message as it stands
    std::vector<std::string> Values;
    bool Not_Created = false;    // the table cannot be made in its folder
    std::string Lock_File = {};  // the office lock file that alone holds the table
};

[[noreturn]] inline void Refuse(std::string key, std::vector<std::string> values) {
    throw Conversion_Refused{Convert_Status::Refused, std::move(key), std::move(values)};
}

[[noreturn]] inline void Fail(std::string key, std::vector<std::string> values) {
    throw Conversion_Refused{Convert_Status::Failed, std::move(key), std::move(values)};
}

// The table cannot be made in its folder: another output folder may help.
[[noreturn]] inline void Fail_Creating(std::string key, std::vector<std::string> values) {
    throw Conversion_Refused{Convert_Status::Failed, std::move(key), std::move(values), true};
}

[[noreturn]] inline void Cancel() {
    throw Conversion_Refused{Convert_Status::Cancelled, "", {"the conversion was cancelled"}};
}

}  // namespace converter
