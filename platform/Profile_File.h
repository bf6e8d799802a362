#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// An INI file with the semantics of the Windows profile functions: section and key names
// match without regard to ASCII case, the first occurrence wins, values are trimmed and lose
// one pair of matching quotes, and a section is present only when it holds a key. Writes keep
// every other line as it was, replace a key's value in place, add a new key at the end of its
// section and a new section at the end of the file. Save replaces the file whole, with CR LF
// line ends. A file in UTF-16 LE with its byte-order mark is read and written back so; its
// texts are given and taken in the system's code page, as the Windows functions do.
//
// The file is parsed once into an index, so each read or write costs about the same whatever
// the file's size.
class Profile_File {
  public:
    // Reads the file when it exists (a missing file gives an empty profile); throws
    // File_Error when it exists but cannot be read or is no regular file.
    explicit Profile_File(std::string path);
    // A profile of the given bytes, as if read from path.
    Profile_File(std::string path, std::string_view contents);

    const std::string& Path() const { return Path_; }

    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string Read_String(std::string_view section, std::string_view key,
                            std::string_view default_value) const;
    // An integer value: decimal, or hexadecimal after "$" or "0x"; a missing or non-numeric
    // value gives default_value.
    std::int32_t Read_Integer(std::string_view section, std::string_view key,
                              std::int32_t default_value) const;
    // A value that names a file or a folder, in UTF-8 as paths are held inside the programs:
    // from a UTF-16 file without passing through the code page, which would lose what it
    // cannot hold; from a code-page file on Windows read in the system's code page.
    std::string Read_Path(std::string_view section, std::string_view key,
                          std::string_view default_value) const;
    bool Section_Exists(std::string_view section) const;
    // How many differently named sections the file has.
    std::size_t Section_Count() const { return Section_Index_.size(); }

    void Write_String(std::string_view section, std::string_view key, std::string_view value);
    // Writes a path as Read_Path reads it. On Windows a path that the system's code page
    // cannot hold turns the whole file into UTF-16 (with its byte-order mark).
    void Write_Path(std::string_view section, std::string_view key, std::string_view path);

    // The file's bytes as Save writes them.
    std::string Contents() const;
    // Writes the profile back to its file; throws File_Error naming the file.
    void Save() const;

  private:
    struct Section {
        std::string Header;  // the "[name]" line as it stands; empty for the lines before the first
        std::vector<std::string> Lines;
        std::unordered_map<std::string, std::size_t> Keys;  // upper-cased key: its first line
    };

    void Parse(std::string_view contents);
    void Add_Line(std::string_view line);
    // The sections and their indexes made anew from the lines, as a reading of them makes them.
    void Index_Lines();
    const Section* Find_Section(std::string_view section) const;
    // Texts of a UTF-16 file are held as UTF-8; callers use the system's code page.
    std::string To_Caller(std::string_view text) const;
    std::string From_Caller(std::string_view text) const;
    std::string Path_From_Held(std::string_view text) const;
    // Every line read in the system's code page and held as UTF-8; saved as UTF-16 from now on.
    void Become_Utf16();
    std::optional<std::string> Read_Held(std::string_view section, std::string_view key) const;
    void Write_Held(std::string_view section, std::string_view key,
                    const std::string& stored_value);

    std::string Path_;
    bool Utf16_ = false;
    std::vector<Section> Sections_;
    std::unordered_map<std::string, std::size_t> Section_Index_;  // upper-cased name: first one
};

}  // namespace platform
