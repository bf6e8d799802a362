#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Settings files of keyed text lines: "KEY  value {comment}". One store holds the lines of
// one file for one piece of work; lookups leave their results in the store's Last_ members.
// Texts are bytes of a code page. A file in UTF-16 LE with its byte-order mark (one that names
// a path the system's code page cannot hold) is read and written back so; its texts are given
// and taken in the system's code page, as Windows' profile functions do.
class Keyed_Store {
  public:
    // False when no file exists at path (the store is then left as it was); otherwise the
    // store holds the file's entries. Throws platform::File_Error when it cannot be read.
    bool Load_Keyed_File(const std::string& path);
    // The store holds the entries of a keyed file's bytes.
    void Load_Keyed_Text(std::string_view contents);
    // As Load_Keyed_File, but a missing file gives a new, empty store.
    bool Open_Keyed_File(const std::string& path);

    bool Find_Key(std::string_view key);
    bool Read_Key_Integer(std::string_view key);
    bool Read_Key_Boolean(std::string_view key);
    void Set_Key(std::string_view key, std::string_view value, std::string_view comment);
    // A value that names a file or a folder, in UTF-8 as the programs hold paths (read in the
    // system's code page from a code-page file on Windows). Setting one that the code page
    // cannot hold turns the store into UTF-16 on Windows.
    bool Find_Path_Key(std::string_view key);
    void Set_Path_Key(std::string_view key, std::string_view path, std::string_view comment);

    // Replaces the file at path whole with the store's lines, then releases the store.
    // Throws platform::File_Error; the store is kept when writing fails.
    void Save_Keyed_File(const std::string& path);
    void Release_Keyed_Store();

    bool Present() const { return Present_; }

    std::vector<std::string> Key_List;
    std::vector<std::string> Value_List;
    std::vector<std::string> Comment_List;

    std::int64_t Last_Index = -1;
    std::string Last_Value;
    std::string Last_Comment;
    std::int32_t Last_Integer = 0;
    bool Last_Boolean = false;

  private:
    void Add_Line(std::string_view line);
    bool Find_Held(std::string_view key);
    void Set_Held(std::string_view key, std::string value, std::string comment);
    // Texts of a UTF-16 file are held as UTF-8; callers use the system's code page.
    std::string To_Caller(std::string_view held) const;
    std::string From_Caller(std::string_view text) const;
    void Become_Utf16();

    bool Present_ = false;
    bool Utf16_ = false;
};

// The integer of key in the keyed file at path, or default_value when the file, the key or a
// valid number is missing.
std::int32_t Read_Integer_From_File(const std::string& path, std::string_view key,
                                    std::int32_t default_value);

// The key column of a saved line: the key and blanks up to 29 characters. A longer key keeps
// one blank after it, so the line reads back as the same entry.
std::string Fit_Key(std::string_view key);

}  // namespace common
