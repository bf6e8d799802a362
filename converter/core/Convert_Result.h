#pragma once

#include <cstdint>
#include <string>

namespace converter {

enum class Convert_Status {
    Converted,       // the table is written
    Config_Missing,  // no configuration file: nothing happened, no message
    Refused,         // nothing was written (no parameters, table open elsewhere, bad [CAP])
    Failed,          // an input or output error stopped the conversion part way
    Cancelled,       // the progress outlet asked to stop: the previous table is as it was
};

struct Convert_Result {
    Convert_Status Status = Convert_Status::Converted;
    std::string Message;       // the text given to the message outlet, if any
    std::string Table_Path;    // the table the conversion writes or would write
    std::int64_t Rows = 0;     // data rows of the recording (a last incomplete frame counts)
    std::int64_t Columns = 0;  // channels written
    bool Not_Created = false;  // the table could not be made in its folder: choose another
};

}  // namespace converter
