#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

struct Language_Table {
    std::vector<std::string> Keys;  // upper-cased, in file order
    std::vector<std::string> Texts;
};

// The entries of a language file: from its second line on, a key up to the first blank or tab
// and its text; empty lines and lines beginning with "{" are skipped. A missing file gives an
// empty table; a file that cannot be read throws platform::File_Error.
Language_Table Read_Language_File(const std::string& path);
// The entries of a language file's bytes.
Language_Table Parse_Language_Text(std::string_view contents);

}  // namespace common
