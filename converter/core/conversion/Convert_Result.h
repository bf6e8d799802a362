#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "text/Problem.h"

namespace converter {

enum class Convert_Status {
    Converted,       // the table is written
    Config_Missing,  // no configuration file: nothing happened (the window says nothing)
    Refused,         // nothing was written (no parameters, table open elsewhere, bad [CAP])
    Failed,          // an input or output error stopped the conversion part way
    Cancelled,       // the progress outlet asked to stop: the previous table is as it was
};

struct Convert_Result {
    Convert_Status Status = Convert_Status::Converted;
    std::optional<text::Problem> Problem;  // why it was not converted
    std::string Table_Path;                // the table the conversion writes or would write
    std::int64_t Rows = 0;     // data rows of the recording (a last incomplete frame counts)
    std::int64_t Columns = 0;  // channels written
    bool Not_Created = false;  // the table could not be made in its folder: choose another
    // The office lock file that alone holds the table (a program that died may have left it):
    // removing it lets the conversion go on.
    std::string Lock_File;
    // Samples of the recording's last frame when they do not fill it (0: whole frames): the
    // recording was cut short, or the configuration has more or fewer channels than it.
    std::int64_t Cut_Frame_Samples = 0;
    std::int64_t Frame_Entries = 0;        // samples of a whole frame: the configuration's entries
    std::optional<text::Problem> Warning;  // that, to be told with the table
};

}  // namespace converter
