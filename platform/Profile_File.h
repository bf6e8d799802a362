#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An INI file with the semantics of the Windows profile functions: section and key names
// match without regard to ASCII case, the first occurrence wins, values are trimmed, and a
// section is present only when it holds a key. Writes keep every other line as it was,
// replace a key's value in place, add a new key at the end of its section and a new section
// at the end of the file. Save replaces the file whole, with CR LF line ends.
class Profile_File {
  public:
    // Reads the file when it exists (a missing file gives an empty profile); throws
    // File_Error when it exists but cannot be read.
    explicit Profile_File(std::string path);

    const std::string& Path() const { return Path_; }

    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string Read_String(std::string_view section, std::string_view key,
                            std::string_view default_value) const;
    bool Section_Exists(std::string_view section) const;

    void Write_String(std::string_view section, std::string_view key, std::string_view value);

    // Writes the profile back to its file; throws File_Error naming the file.
    void Save() const;

  private:
    struct Key_Line {
        std::string_view Key;
        std::string_view Value;
    };
    static std::optional<Key_Line> Parse_Key_Line(std::string_view line);
    static std::optional<std::string_view> Parse_Section_Line(std::string_view line);
    // Index range [first, last) of the body of the first section named section, or nothing.
    std::optional<std::pair<std::size_t, std::size_t>> Find_Section(std::string_view section) const;

    std::string Path_;
    std::vector<std::string> Lines_;
};

}  // namespace platform
