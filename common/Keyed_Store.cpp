/*
 * Parses keyed lines into three parallel lists, looks entries up by key, changes them and writes
 * them back. One index addresses the same entry in all three lists, so every change must keep
 * their lengths equal. Texts stay in the encoding Utf16_ tells of, and the public lookups and
 * setters convert at the border while Find_Held and Set_Held work on the held form. Loading
 * replaces the earlier entries, and a successful save empties the store, so it must be loaded or
 * filled again before further use.
 */
#include "common/Keyed_Store.h"

#include "platform/Code_Page.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "text/Text.h"

namespace common {

// Lines starting with "{" or "[" are not held, so a later save writes the file without them.
void Keyed_Store::Add_Line(std::string_view line) {
    line = text::Trim_Front(line);
    if (line.empty() || line.front() == '{' || line.front() == '[') {
        return;
    }
    const auto key_end = line.find_first_of(" =");
    const std::string_view key = line.substr(0, key_end);
    std::string_view value_part;
    if (key_end != std::string_view::npos) {
        value_part = line.substr(line[key_end] == '=' ? key_end + 1 : key_end);
    }
    value_part = text::Trim_Text(value_part);
    Key_List.push_back(text::Upper_Ascii(text::Trim_Text(key)));
    if (value_part.empty()) {
        // A missing value or comment is held as one blank, not as empty text.
        Value_List.emplace_back(" ");
        Comment_List.emplace_back(" ");
        return;
    }
    const auto brace = value_part.find('{');
    if (brace == std::string_view::npos) {
        Value_List.emplace_back(value_part);
        Comment_List.emplace_back(" ");
        return;
    }
    // The character before "{" (the blank of " {") and the last one ("}") are not part of
    // the value and the comment.
    const std::string_view value =
        brace == 0 ? std::string_view() : value_part.substr(0, brace - 1);
    const std::string_view comment =
        brace + 1 < value_part.size() - 1
            ? value_part.substr(brace + 1, value_part.size() - 1 - (brace + 1))
            : std::string_view();
    Value_List.emplace_back(text::Trim_Text(value));
    Comment_List.emplace_back(text::Trim_Text(comment));
}

bool Keyed_Store::Load_Keyed_File(const std::string& path) {
    if (!platform::File_Exists(path)) {
        return false;
    }
    // The file is read before the old entries are released, so a read error leaves them in place.
    Load_Keyed_Text(platform::Read_Whole_File(path));
    return true;
}

void Keyed_Store::Load_Keyed_Text(std::string_view contents) {
    Release_Keyed_Store();
    Present_ = true;
    // Declared outside the branch because contents, and each line cut from it, then points into
    // this string until the loop ends.
    std::string decoded;
    if (contents.starts_with(platform::UTF16LE_Mark)) {
        Utf16_ = true;
        decoded = platform::UTF16LE_To_UTF8(contents.substr(platform::UTF16LE_Mark.size()));
        contents = decoded;
    }
    for (const std::string_view line : text::Split_Lines(contents)) {
        Add_Line(line);
    }
}

bool Keyed_Store::Open_Keyed_File(const std::string& path) {
    if (Load_Keyed_File(path)) {
        return true;
    }
    // Load_Keyed_File left the old entries untouched, so they are cleared here. Present() is true
    // afterwards even though the result is false.
    Release_Keyed_Store();
    Present_ = true;
    return false;
}

std::string Keyed_Store::To_Caller(std::string_view held) const {
    return Utf16_ ? platform::UTF8_To_Code_Page(held, platform::System_Code_Page())
                  : std::string(held);
}

std::string Keyed_Store::From_Caller(std::string_view text) const {
    return Utf16_ ? platform::Code_Page_To_UTF8(text, platform::System_Code_Page())
                  : std::string(text);
}

// Leaves Last_Value and Last_Comment in the held encoding for the caller to convert. A miss resets
// only Last_Index; the two texts still show an earlier lookup.
bool Keyed_Store::Find_Held(std::string_view key) {
    const auto found = text::Find_Ignoring_Case(Key_List, key);
    if (!found) {
        Last_Index = -1;
        return false;
    }
    Last_Index = static_cast<std::int64_t>(*found);
    Last_Value = Value_List[*found];
    Last_Comment = Comment_List[*found];
    return true;
}

bool Keyed_Store::Find_Key(std::string_view key) {
    if (!Find_Held(key)) {
        return false;
    }
    Last_Value = To_Caller(Last_Value);
    Last_Comment = To_Caller(Last_Comment);
    return true;
}

bool Keyed_Store::Find_Path_Key(std::string_view key) {
    if (!Find_Held(key)) {
        return false;
    }
    Last_Comment = To_Caller(Last_Comment);
    // A UTF-16 file's texts are held as UTF-8, as paths are.
    if (!Utf16_) {
        Last_Value = platform::Path_From_Code_Page_File(Last_Value);
    }
    return true;
}

bool Keyed_Store::Read_Key_Integer(std::string_view key) {
    if (!Find_Key(key)) {
        return false;
    }
    // Text that is not a number leaves Last_Integer as it was, though Last_Value and Last_Index
    // already describe the entry found.
    const auto value = text::Text_To_Integer(Last_Value);
    if (!value) {
        return false;
    }
    Last_Integer = *value;
    return true;
}

bool Keyed_Store::Read_Key_Boolean(std::string_view key) {
    if (!Find_Key(key)) {
        return false;
    }
    // The upper-case form stays in Last_Value, also when the text is neither word and the result
    // is false.
    Last_Value = text::Upper_Ascii(Last_Value);
    if (Last_Value == "TRUE" || Last_Value == "FALSE") {
        Last_Boolean = Last_Value == "TRUE";
        return true;
    }
    return false;
}

void Keyed_Store::Set_Key(std::string_view key, std::string_view value, std::string_view comment) {
    Set_Held(key, From_Caller(value), From_Caller(comment));
}

void Keyed_Store::Set_Path_Key(std::string_view key, std::string_view path,
                               std::string_view comment) {
    if (!Utf16_) {
        if (auto held = platform::Path_To_Code_Page_File(path)) {
            Set_Held(key, std::move(*held), std::string(comment));
            return;
        }
        // A name the system's code page cannot hold: the whole file goes over to UTF-16.
        Become_Utf16();
    }
    // Must follow Become_Utf16: From_Caller converts the comment only once Utf16_ is set. The path
    // is UTF-8 already and goes in unchanged.
    Set_Held(key, std::string(path), From_Caller(comment));
}

// Expects value and comment in the held encoding. The lookup overwrites the Last_ texts with the
// entry's old contents; for a new key Last_Index stays -1.
void Keyed_Store::Set_Held(std::string_view key, std::string value, std::string comment) {
    if (Find_Held(key)) {
        const auto i = static_cast<std::size_t>(Last_Index);
        Key_List[i] = key;
        Value_List[i] = std::move(value);
        Comment_List[i] = std::move(comment);
        return;
    }
    Key_List.emplace_back(key);
    Value_List.push_back(std::move(value));
    Comment_List.push_back(std::move(comment));
}

// Call only while Utf16_ is false, since a second pass would decode UTF-8 as code-page bytes.
void Keyed_Store::Become_Utf16() {
    const std::uint16_t code_page = platform::System_Code_Page();
    for (auto* list : {&Key_List, &Value_List, &Comment_List}) {
        for (auto& text : *list) {
            text = platform::Code_Page_To_UTF8(text, code_page);
        }
    }
    Utf16_ = true;
}

void Keyed_Store::Save_Keyed_File(const std::string& path) {
    std::string contents;
    for (std::size_t i = 0; i < Key_List.size(); ++i) {
        contents += Fit_Key(Key_List[i]);
        contents += Value_List[i];
        contents += " {";
        contents += Comment_List[i];
        contents += "}\r\n";
    }
    if (Utf16_) {
        // Encoded once all lines are joined, so Fit_Key pads by the held bytes.
        contents = std::string(platform::UTF16LE_Mark) + platform::UTF8_To_UTF16LE(contents);
    }
    platform::Replace_File(path, contents);
    Release_Keyed_Store();
}

// The Last_ members are not cleared, so results read earlier outlast a save.
void Keyed_Store::Release_Keyed_Store() {
    Key_List.clear();
    Value_List.clear();
    Comment_List.clear();
    Present_ = false;
    Utf16_ = false;
}

// The default covers a missing file, key or number; a file that exists but cannot be read still
// throws.
std::int32_t Read_Integer_From_File(const std::string& path, std::string_view key,
                                    std::int32_t default_value) {
    Keyed_Store store;
    if (!store.Load_Keyed_File(path)) {
        return default_value;
    }
    return store.Read_Key_Integer(key) ? store.Last_Integer : default_value;
}

std::string Fit_Key(std::string_view key) {
    constexpr int Key_Column = 30;
    // A key of 29 bytes comes out as 30 here. The blank is needed because Add_Line ends a key at
    // the first blank or "=".
    if (key.size() >= Key_Column - 1) {
        return std::string(key) + " ";
    }
    return text::Fit_Text(Key_Column, key);
}

}  // namespace common
