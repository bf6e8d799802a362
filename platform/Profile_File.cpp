/*
 * Keeps an INI file in memory as its original lines, grouped by section, with hash indexes that
 * point into them. Parsing feeds each line through Add_Line, which both stores and indexes it;
 * reads look up a position and parse that one line again, and writes change the lines and keep the
 * indexes in step. Text is held in the file's own code page, or as UTF-8 when Utf16_ is set, and
 * converted at the boundary with callers. Changes reach the disk only through Save.
 */
#include "platform/Profile_File.h"

#include <utility>

#include "platform/Code_Page.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace platform {
namespace {

// "[ Main ] x" and the unclosed "[Main" both give "Main". "[]" gives an empty name, which is still
// a section, unlike nullopt. The result points into the given line.
std::optional<std::string_view> Section_Name(std::string_view line) {
    line = text::Trim_Text(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    line.remove_prefix(1);
    const auto close = line.find(']');
    return text::Trim_Text(close == std::string_view::npos ? line : line.substr(0, close));
}

struct Key_Line {
    std::string_view Key;
    std::string_view Value;
};

std::optional<Key_Line> Parse_Key_Line(std::string_view line) {
    line = text::Trim_Text(line);
    if (line.empty() || line.front() == ';' || line.front() == '[') {
        return std::nullopt;
    }
    // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view value = text::Trim_Text(line.substr(equals + 1));
    // The size check keeps a lone quote from counting as both ends. Trimming came first, so blanks
    // inside the quotes survive: the value "' x '" in single quotes is read as " x ".
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return Key_Line{text::Trim_Text(line.substr(0, equals)), value};
}

std::string Key_Line_Text(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

}  // namespace

Profile_File::Profile_File(std::string path) : Path_(std::move(path)) {
    // Add_Line appends to the last section, so one must exist before any line arrives. This
    // nameless one takes the lines above the first header and is never entered in Section_Index_,
    // so lookups by name do not reach its keys.
    Sections_.emplace_back();
    if (File_Exists(Path_)) {
        Parse(Read_Whole_File(Path_));
    }
}

Profile_File::Profile_File(std::string path, std::string_view contents) : Path_(std::move(path)) {
    Sections_.emplace_back();
    Parse(contents);
}

void Profile_File::Parse(std::string_view contents) {
    std::string decoded;
    if (contents.starts_with(UTF16LE_Mark)) {
        Utf16_ = true;
        // The lines split below are views, so the decoded text has to live until the loop ends.
        decoded = UTF16LE_To_UTF8(contents.substr(UTF16LE_Mark.size()));
        contents = decoded;
    }
    for (const std::string_view line : text::Split_Lines(contents)) {
        Add_Line(line);
    }
}

void Profile_File::Add_Line(std::string_view line) {
    if (const auto name = Section_Name(line)) {
        // The size is taken before the push, so it is the new section's position. A repeated name
        // gets a section of its own, which keeps its lines for saving, but the index stays with
        // the first.
        Section_Index_.try_emplace(text::Upper_Ascii(*name), Sections_.size());
        Sections_.push_back({std::string(line), {}, {}});
        return;
    }
    Section& section = Sections_.back();
    if (const auto entry = Parse_Key_Line(line)) {
        // Likewise the position the line is about to take; a repeated key leaves the first in the
        // index.
        section.Keys.try_emplace(text::Upper_Ascii(entry->Key), section.Lines.size());
    }
    section.Lines.emplace_back(line);
}

void Profile_File::Index_Lines() {
    const std::vector<Section> sections = std::move(Sections_);
    Sections_.clear();
    Section_Index_.clear();
    Sections_.emplace_back();
    for (const auto& section : sections) {
        if (!section.Header.empty()) {
            Add_Line(section.Header);
        }
        for (const auto& line : section.Lines) {
            Add_Line(line);
        }
    }
}

// The pointer leads into Sections_, so it must not be kept across a write that may add or rebuild
// sections.
const Profile_File::Section* Profile_File::Find_Section(std::string_view section) const {
    const auto found = Section_Index_.find(text::Upper_Ascii(From_Caller(section)));
    return found == Section_Index_.end() ? nullptr : &Sections_[found->second];
}

std::string Profile_File::To_Caller(std::string_view text) const {
    return Utf16_ ? UTF8_To_Code_Page(text, System_Code_Page()) : std::string(text);
}

std::string Profile_File::From_Caller(std::string_view text) const {
    return Utf16_ ? Code_Page_To_UTF8(text, System_Code_Page()) : std::string(text);
}

std::string Profile_File::Path_From_Held(std::string_view text) const {
    // A UTF-16 file's texts are held as UTF-8, as paths are.
    return Utf16_ ? std::string(text) : Path_From_Code_Page_File(text);
}

// The indexes must be rebuilt as well as the lines: their names were made from code-page bytes,
// while From_Caller yields UTF-8 once Utf16_ is set.
void Profile_File::Become_Utf16() {
    const std::uint16_t code_page = System_Code_Page();
    for (auto& section : Sections_) {
        section.Header = Code_Page_To_UTF8(section.Header, code_page);
        for (auto& line : section.Lines) {
            line = Code_Page_To_UTF8(line, code_page);
        }
    }
    Utf16_ = true;
    Index_Lines();
}

std::optional<std::string> Profile_File::Read(std::string_view section,
                                              std::string_view key) const {
    auto held = Read_Held(section, key);
    return held ? std::optional<std::string>(To_Caller(*held)) : std::nullopt;
}

std::string Profile_File::Read_Path(std::string_view section, std::string_view key,
                                    std::string_view default_value) const {
    const auto held = Read_Held(section, key);
    return held ? Path_From_Held(*held) : std::string(default_value);
}

std::optional<std::string> Profile_File::Read_Held(std::string_view section,
                                                   std::string_view key) const {
    const Section* body = Find_Section(section);
    if (body == nullptr) {
        return std::nullopt;
    }
    const auto found = body->Keys.find(text::Upper_Ascii(From_Caller(key)));
    if (found == body->Keys.end()) {
        return std::nullopt;
    }
    // Keys lists only lines that Parse_Key_Line accepted, so the result can be dereferenced
    // unchecked.
    return std::string(Parse_Key_Line(body->Lines[found->second])->Value);
}

std::string Profile_File::Read_String(std::string_view section, std::string_view key,
                                      std::string_view default_value) const {
    auto value = Read(section, key);
    return value ? std::move(*value) : std::string(default_value);
}

std::int32_t Profile_File::Read_Integer(std::string_view section, std::string_view key,
                                        std::int32_t default_value) const {
    const auto value = Read(section, key);
    return value ? text::Text_To_Integer(*value).value_or(default_value) : default_value;
}

bool Profile_File::Section_Exists(std::string_view section) const {
    const Section* body = Find_Section(section);
    return body != nullptr && !body->Keys.empty();
}

void Profile_File::Write_String(std::string_view section, std::string_view key,
                                std::string_view value) {
    Write_Held(section, key, From_Caller(value));
}

void Profile_File::Write_Path(std::string_view section, std::string_view key,
                              std::string_view path) {
    if (!Utf16_) {
        if (const auto held = Path_To_Code_Page_File(path)) {
            Write_Held(section, key, *held);
            return;
        }
        // A name the system's code page cannot hold: the whole file goes over to UTF-16, as
        // Windows' profile functions keep one.
        Become_Utf16();
    }
    Write_Held(section, key, std::string(path));
}

// The value arrives already in the held encoding, while section and key are still in the caller's.
// They are converted here, after any switch to UTF-16 by Write_Path.
void Profile_File::Write_Held(std::string_view section, std::string_view key,
                              const std::string& stored_value) {
    const std::string name = From_Caller(section);
    const std::string spelling = From_Caller(key);
    const auto found = Section_Index_.find(text::Upper_Ascii(name));
    if (found == Section_Index_.end()) {
        // The header becomes the last section, so the key line that follows lands in it.
        Add_Line("[" + name + "]");
        Add_Line(Key_Line_Text(spelling, stored_value));
        return;
    }
    Section& body = Sections_[found->second];
    const std::string upper_key = text::Upper_Ascii(spelling);
    if (const auto line = body.Keys.find(upper_key); line != body.Keys.end()) {
        // Only the value changes; the key keeps its spelling in the file.
        std::string& text_line = body.Lines[line->second];
        // The new text is complete before the assignment, so the key may still be a view into the
        // old line.
        text_line = Key_Line_Text(Parse_Key_Line(text_line)->Key, stored_value);
        return;
    }
    // After the section's last line that is not blank; only blank lines move down, so no
    // indexed key changes its place.
    std::size_t insert_at = body.Lines.size();
    // With the lines "a=1", "" and "", insert_at falls from 3 to 1 and the new key goes right
    // below "a=1".
    while (insert_at > 0 && text::Trim_Text(body.Lines[insert_at - 1]).empty()) {
        --insert_at;
    }
    std::string line = Key_Line_Text(spelling, stored_value);
    const bool starts_section = Section_Name(line).has_value();
    const auto entry = Parse_Key_Line(line);
    // Indexed as the saved file reads: a key with blanks or control bytes around it, or with
    // "=" in it, reads as another; one starting with ";" makes a comment, and one starting
    // with "[" a section that takes the lines below it.
    if (entry) {
        // The entry points into line, so it is used before line is moved away. A key already
        // indexed keeps its earlier line.
        body.Keys.try_emplace(text::Upper_Ascii(entry->Key), insert_at);
    }
    body.Lines.insert(body.Lines.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(line));
    if (starts_section) {
        Index_Lines();
    }
}

std::string Profile_File::Contents() const {
    std::string contents;
    for (const auto& section : Sections_) {
        // Only the nameless first section has an empty header; writing it would add a blank line
        // at the top.
        if (!section.Header.empty()) {
            contents += section.Header;
            contents += "\r\n";
        }
        for (const auto& line : section.Lines) {
            contents += line;
            contents += "\r\n";
        }
    }
    if (Utf16_) {
        // Parse removed the mark before decoding, so it is put back here for the next reading to
        // recognize the encoding.
        return std::string(UTF16LE_Mark) + UTF8_To_UTF16LE(contents);
    }
    return contents;
}

void Profile_File::Save() const {
    Replace_File(Path_, Contents());
}

}  // namespace platform
