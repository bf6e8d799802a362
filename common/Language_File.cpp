#include "common/Language_File.h"

#include "common/FindUnit.h"
#include "platform/Files.h"

namespace common {

std::vector<std::string_view> Split_Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
    return lines;
}

Language_Table Read_Language_File(const std::string& path) {
    Language_Table table;
    if (!platform::File_Exists(path)) {
        return table;
    }
    const std::string contents = platform::Read_Whole_File(path);
    const auto lines = Split_Lines(contents);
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
