#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "converter/core/configuration/Config_Record.h"
#include "converter/core/settings/Settings_Class.h"
#include "converter/core/workbook/Sheet_Rows.h"

namespace converter {

// Everything one conversion needs, without a window: which recording, which channels, how the
// table looks and where it goes.
struct Conversion_Request {
    std::string Recording;      // the recording's full path
    std::string Configuration;  // the configuration's path: its [CAP] widths cut the header
    Config_Records Channels;    // in frame order, with their title cells and marks
    Table_Type Format = Table_Type::Csv;
    std::string Output_Folder;  // empty: beside the recording
    // The rows to write, numbered as in the whole table (from 1); Last_Row 0: to the end. A part
    // of the recording goes to a table of its own ("trip (rows 121-480).csv").
    std::int64_t First_Row = 1;
    std::int64_t Last_Row = 0;
    bool Is_Part() const { return First_Row > 1 || Last_Row > 0; }
    bool Line_Numbers = false;
    bool Time_Column = false;
    bool Open_When_Done = false;  // hand the table to the desktop's program for it
    char Field_Separator = ' ';   // written after every table cell
    char Decimal_Separator = '.';
    // Rows of one workbook sheet, its title rows included; longer recordings go on to more sheets.
    std::int64_t Workbook_Sheet_Rows = Max_Sheet_Rows;
    // The threads that deflate a workbook; 0: one per core.
    std::size_t Deflate_Workers = 0;
    // The language of the titles and messages: its name, the folder of its file, and whether its
    // built-in English texts stand in (its file could not be read).
    std::string Language = "English";
    std::string Language_Folder;
    bool Built_In_Texts = false;
};

}  // namespace converter
