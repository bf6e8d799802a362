// INI profiles as the converter's configurations and the manager's lists are read: parsing,
// reads, writes and the bytes written back. A plain value written under a plain key must read
// back as written, and the profile must read as the bytes it saves do.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Fuzz_Support.h"
#include "platform/Code_Page.h"
#include "platform/Profile_File.h"
#include "text/Text.h"

namespace {

using fuzz_support::Fuzz_Check;

constexpr std::string_view Path = "fuzz.ini";

// Printable ASCII that cannot turn a line into a section, comment or another key, without
// blanks or quotes at its ends (a value loses those when read).
bool Is_Plain(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code > 0x7E || c == '=' || c == '[' || c == ']' || c == ';') {
            return false;
        }
    }
    const auto fits_an_end = [](char c) { return c != ' ' && c != '"' && c != '\''; };
    return fits_an_end(text.front()) && fits_an_end(text.back());
}

// A plain text of the given bytes: each byte picks a printable character, and fixed letters at
// both ends keep blanks and quotes inside.
std::string Plain_Text(char first, std::string_view bytes, char last) {
    std::string result(1, first);
    for (const char c : bytes) {
        auto code = static_cast<unsigned char>(0x20 + static_cast<unsigned char>(c) % 0x5F);
        if (code == '=' || code == '[' || code == ']' || code == ';') {
            code = '_';
        }
        result += static_cast<char>(code);
    }
    result += last;
    return result;
}

bool Holds_Line_End(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The first section of the text that has a key line, and that key, as a writer of the file
// would see them; empty when there is none.
struct Existing_Key {
    std::string Section;
    std::string Key;
};

Existing_Key First_Existing_Key(std::string_view contents) {
    std::string decoded;
    if (contents.starts_with("\xFF\xFE")) {
        decoded = platform::UTF16LE_To_UTF8(contents.substr(2));
        contents = decoded;
    }
    Existing_Key found;
    for (const std::string_view raw : text::Split_Lines(contents)) {
        const std::string_view line = text::Trim_Text(raw);
        if (line.starts_with('[')) {
            found.Section = text::Trim_Text(line.substr(1, line.find(']') - 1));
            continue;
        }
        const auto equals = line.find('=');
        if (!found.Section.empty() && !line.starts_with(';') && equals != std::string_view::npos) {
            found.Key = text::Trim_Text(line.substr(0, equals));
            return found;
        }
    }
    return {};
}

void Check_Round_Trip(platform::Profile_File& profile, const std::string& section,
                      const std::string& key, const std::string& value) {
    if (!Is_Plain(section) || !Is_Plain(key) || !Is_Plain(value)) {
        return;
    }
    profile.Write_String(section, key, value);
    Fuzz_Check(profile.Read(section, key) == value);
    Fuzz_Check(profile.Section_Exists(section));
    const platform::Profile_File saved(std::string(Path), profile.Contents());
    Fuzz_Check(saved.Read(section, key) == value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Keep_Conversions_Loaded({"UTF-16LE", "CP1252"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::As_Text(data, size);
    platform::Profile_File profile(std::string(Path), input);

    // What the converter and the manager ask of their files.
    (void)profile.Read("LOG", "Quantity_GEN");
    (void)profile.Read_String("GEN", "1_Name", "");
    (void)profile.Read_String("Recovery", "Countner", "0");
    (void)profile.Section_Exists("CAP");
    (void)profile.Section_Exists("File_1");
    const std::size_t sections = profile.Section_Count();

    // Names and a value picked by the input's last bytes.
    const std::string_view tail = input.substr(input.size() - std::min<std::size_t>(12, size));
    const std::string_view section_bytes = tail.substr(0, std::min<std::size_t>(4, tail.size()));
    const std::string_view key_bytes = tail.substr(section_bytes.size(), 4);
    const std::string_view value_bytes = tail.substr(section_bytes.size() + key_bytes.size());
    const std::string new_section = Plain_Text('S', section_bytes, 's');
    const std::string new_key = Plain_Text('K', key_bytes, 'k');
    const std::string value = Plain_Text('V', value_bytes, 'v');

    const Existing_Key existing = First_Existing_Key(input);
    Check_Round_Trip(profile, existing.Section, existing.Key, value);
    Check_Round_Trip(profile, existing.Section, new_key, value + "2");
    Check_Round_Trip(profile, new_section, new_key, value + "3");
    Fuzz_Check(profile.Section_Count() >= sections);

    // Writes of any bytes at all, twice to one key so that it is also replaced. The profile
    // must then read as the bytes it saves do, unless a text holds a line end: no line of the
    // file can keep one.
    const std::array<std::array<std::string_view, 3>, 5> writes{{
        {existing.Section, key_bytes, value_bytes},
        {existing.Section, key_bytes, tail},
        {existing.Section, existing.Key, value_bytes},
        {section_bytes, key_bytes, tail},
        {"Recovery", "Countner", section_bytes},
    }};
    bool line_ends = false;
    for (const auto& [section, key, text] : writes) {
        profile.Write_String(section, key, text);
        (void)profile.Read(section, key);
        line_ends =
            line_ends || Holds_Line_End(section) || Holds_Line_End(key) || Holds_Line_End(text);
    }
    const platform::Profile_File saved(std::string(Path), profile.Contents());
    for (const auto& [section, key, text] : writes) {
        Fuzz_Check(line_ends || profile.Read(section, key) == saved.Read(section, key));
    }
    return 0;
}
