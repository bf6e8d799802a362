/*
 * Turns a language file into two parallel vectors, where a key and its text share one index.
 * Reading the file and parsing its bytes are separate steps, so the parser can work on bytes from
 * elsewhere.
 */
#include "common/Language_File.h"

#include "platform/Files.h"
#include "text/Text.h"

namespace common {

Language_Table Read_Language_File(const std::string& path) {
    if (!platform::File_Exists(path)) {
        return {};
    }
    return Parse_Language_Text(platform::Read_Whole_File(path));
}

Language_Table Parse_Language_Text(std::string_view contents) {
    Language_Table table;
    const auto lines = text::Split_Lines(contents);
    // The first line is never an entry.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = text::Trim_Front(lines[i]);
        if (line.empty() || line.front() == '{') {
            continue;
        }
        // Without a blank or tab, key_end is npos: the whole line becomes the key and an empty
        // text is still added, which keeps both vectors the same length.
        const auto key_end = line.find_first_of(" \t");
        const std::string_view rest =
            key_end == std::string_view::npos ? std::string_view() : line.substr(key_end);
        table.Keys.push_back(text::Upper_Ascii(text::Trim_Text(line.substr(0, key_end))));
        table.Texts.emplace_back(text::Trim_Text(rest));
    }
    return table;
}

}  // namespace common
