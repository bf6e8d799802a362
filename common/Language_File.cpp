#include "common/Language_File.h"

#include "common/FindUnit.h"
#include "platform/Files.h"

namespace common {

Language_Table Read_Language_File(const std::string& path) {
    Language_Table table;
    if (!platform::File_Exists(path)) {
        return table;
    }
    const std::string contents = platform::Read_Whole_File(path);
    const auto lines = platform::Split_Lines(contents);
    // The first line is never an entry.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') {
            line.remove_prefix(1);
        }
        if (line.empty() || line.front() == '{') {
            continue;
        }
        const auto key_end = line.find_first_of(" \t");
        const std::string_view text =
            key_end == std::string_view::npos ? std::string_view() : line.substr(key_end);
        table.Keys.push_back(Upper_Ascii(Trim_Text(line.substr(0, key_end))));
        table.Texts.emplace_back(Trim_Text(text));
    }
    return table;
}

}  // namespace common
