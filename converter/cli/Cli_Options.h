#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "converter/core/settings/Settings_Class.h"

namespace converter::cli {

struct Cli_Options {
    std::string Config = "KV_ECU.cfg";
    bool Line_Numbers = false;
    bool Time_Column = false;
    std::string Output_Folder;      // empty: beside each recording
    std::optional<char> Separator;  // default: the system rule
    std::optional<char> Decimal;    // default: the user's locale
    std::string Language = "English";
    bool Open = false;
    Table_Type Format = Table_Type::Csv;
    std::vector<std::string> Recordings;
    // stats and map: the rows (from 1, inclusive) to read; none: every whole frame.
    std::optional<std::pair<std::int64_t, std::int64_t>> Rows;
    // map: the channels (positions from 1 in the configuration), the bins' edges (empty: round
    // ones over the range's values) and the file it is saved to (empty: standard output).
    std::size_t Map_X = 0;
    std::size_t Map_Y = 0;
    std::optional<std::size_t> Map_Z;
    std::optional<std::size_t> Map_Divided_By;
    std::string X_Bins;
    std::string Y_Bins;
    std::string Save;
};

enum class Cli_Action { Convert, Stats, Map, Help, Version, Usage_Error };

struct Cli_Request {
    Cli_Action Action = Cli_Action::Usage_Error;
    Cli_Options Options;
    std::string Error;  // for Usage_Error
};

Cli_Request Parse_Cli(const std::vector<std::string>& arguments);

extern const char* const Usage_Text;

}  // namespace converter::cli
