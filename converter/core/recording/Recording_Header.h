#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/Profile_File.h"

namespace converter {

// The [CAP] widths of the recording's header fields. Length is also the position, in 16-bit
// samples, of the first sample.
struct Cap_Widths {
    std::int32_t Length = 48;
    std::int32_t Frequency = 3;
    std::int32_t File_Date = 10;
    std::int32_t File_Time = 5;
    std::int32_t ECU_Name = 16;
    std::int32_t ECU_Date = 10;
    std::int32_t ECU_Version = 4;

    // How many header characters the fields use: at most Length.
    std::int64_t Used_Length() const;
};

// The widths of a configuration whose [CAP] section holds a key, else nothing. A negative
// field width reads as 0; Length is given as it stands.
std::optional<Cap_Widths> Read_Cap_Widths(const platform::Profile_File& configuration);
// Writes the seven widths into the configuration's [CAP] section (not saved).
void Write_Cap_Widths(platform::Profile_File& configuration, const Cap_Widths& widths);

// The first line of the recording (up to a line feed, an end-of-text mark 26 or the end of the
// file, carriage returns left out), but never more than limit characters. The file is read
// from its start. Gives false with errno set when it cannot be read.
bool Read_Header_Text(std::FILE* recording, std::int64_t limit, std::string& text);

// What the header of a recording says of its frequency.
struct Header_Frequency {
    std::optional<std::string> Bad;  // the field's text when it is no whole number
    std::int64_t Frequency = 0;      // samples per second of each channel; 0 for "Maximum"
};

struct Header_Cells {
    // The "File data" and "ECU data" rows with their empty cells; before a bad frequency field
    // only the cells in front of it.
    std::vector<std::vector<std::string>> Rows;
    std::optional<std::string> Bad_Frequency;  // the field's text when it is no whole number
    std::int64_t Frequency = 0;  // samples per second of each channel; 0 for "Maximum"
};

// The cells of the header block, as bytes of the recording.
Header_Cells Build_Header_Cells(const std::string& header_text, const Cap_Widths& widths);

struct Header_Block {
    std::string Text;  // the three lines, or what stands before a bad frequency field
    std::optional<std::string> Bad_Frequency;  // the field's text when it is no whole number
    std::int64_t Frequency = 0;  // samples per second of each channel; 0 for "Maximum"
};

// The header block of the table: "File data" and "ECU data" lines and an empty line.
Header_Block Build_Header_Block(const std::string& header_text, const Cap_Widths& widths,
                                char separator);

}  // namespace converter
