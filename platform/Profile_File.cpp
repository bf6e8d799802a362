#include "platform/Profile_File.h"

#include <utility>

#include "platform/Files.h"

namespace platform {
namespace {

bool Is_Blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && Is_Blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Is_Blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Same_Name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

Profile_File::Profile_File(std::string path) : Path_(std::move(path)) {
    if (File_Exists(Path_)) {
        const std::string contents = Read_Whole_File(Path_);
        for (const std::string_view line : Split_Lines(contents)) {
            Lines_.emplace_back(line);
        }
    }
}

std::optional<std::string_view> Profile_File::Parse_Section_Line(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    line.remove_prefix(1);
    const auto close = line.find(']');
    return Trim(close == std::string_view::npos ? line : line.substr(0, close));
}

std::optional<Profile_File::Key_Line> Profile_File::Parse_Key_Line(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '[') {
        return std::nullopt;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Key_Line{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

std::optional<std::pair<std::size_t, std::size_t>> Profile_File::Find_Section(
    std::string_view section) const {
    for (std::size_t i = 0; i < Lines_.size(); ++i) {
        const auto name = Parse_Section_Line(Lines_[i]);
        if (!name || !Same_Name(*name, section)) {
            continue;
        }
        std::size_t last = i + 1;
        while (last < Lines_.size() && !Parse_Section_Line(Lines_[last])) {
            ++last;
        }
        return std::make_pair(i + 1, last);
    }
    return std::nullopt;
}

std::optional<std::string> Profile_File::Read(std::string_view section,
                                              std::string_view key) const {
    const auto body = Find_Section(section);
    if (!body) {
        return std::nullopt;
    }
    for (std::size_t i = body->first; i < body->second; ++i) {
        const auto entry = Parse_Key_Line(Lines_[i]);
        if (entry && Same_Name(entry->Key, key)) {
            return std::string(entry->Value);
        }
    }
    return std::nullopt;
}

std::string Profile_File::Read_String(std::string_view section, std::string_view key,
                                      std::string_view default_value) const {
    auto value = Read(section, key);
    return value ? std::move(*value) : std::string(default_value);
}

bool Profile_File::Section_Exists(std::string_view section) const {
    const auto body = Find_Section(section);
    if (!body) {
        return false;
    }
    for (std::size_t i = body->first; i < body->second; ++i) {
        if (Parse_Key_Line(Lines_[i])) {
            return true;
        }
    }
    return false;
}

void Profile_File::Write_String(std::string_view section, std::string_view key,
                                std::string_view value) {
    auto key_line = [&value](std::string_view spelling) {
        std::string line(spelling);
        line += '=';
        line += value;
        return line;
    };
    const auto body = Find_Section(section);
    if (!body) {
        std::string header(1, '[');
        header += section;
        header += ']';
        Lines_.push_back(std::move(header));
        Lines_.push_back(key_line(key));
        return;
    }
    std::size_t insert_at = body->first;
    for (std::size_t i = body->first; i < body->second; ++i) {
        const auto entry = Parse_Key_Line(Lines_[i]);
        if (entry && Same_Name(entry->Key, key)) {
            // Only the value changes; the key keeps its spelling in the file.
            Lines_[i] = key_line(entry->Key);
            return;
        }
        if (!Trim(Lines_[i]).empty()) {
            insert_at = i + 1;
        }
    }
    Lines_.insert(Lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), key_line(key));
}

void Profile_File::Save() const {
    std::string contents;
    for (const auto& line : Lines_) {
        contents += line;
        contents += "\r\n";
    }
    Replace_File(Path_, contents);
}

}  // namespace platform
