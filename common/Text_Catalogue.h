#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Language_File.h"

namespace common {

using Text_Pair = std::pair<std::string_view, std::string_view>;
using Text_Pairs = std::span<const Text_Pair>;

// What a language file's entry with an empty text stands for.
enum class Empty_Entry {
    The_Key,           // the converter shows the key itself
    The_Built_In_Text  // the manager shows its built-in text
};

// How a key finds its built-in text.
enum class Built_In_Keys {
    Same_Case,  // the converter: only a key of the same letter case ("rpm" is no "RPM")
    Any_Case    // the manager: without regard to ASCII case
};

// A program's texts by key, looked up in this order: the language file's entries while it is
// open (keys without regard to ASCII case), the built-in English texts (by the program's rule),
// the key itself. Both programs look their texts up here; a change of language opens the new
// language's file.
class Text_Catalogue {
  public:
    Text_Catalogue(std::vector<Text_Pairs> built_in, Empty_Entry empty_entry,
                   Built_In_Keys built_in_keys)
        : Built_In_(std::move(built_in)),
          Empty_Entry_(empty_entry),
          Built_In_Keys_(built_in_keys) {}

    // Reads the language file's entries (none when the file is missing), replacing what was
    // open. Throws platform::File_Error when the file exists but cannot be read.
    void Open(const std::string& language_file);
    // Only the built-in texts are left.
    void Close() { Entries_.reset(); }
    bool Is_Open() const { return Entries_.has_value(); }
    // The open file's entries; none when closed.
    const Language_Table& Entries() const;

    std::string Text(std::string_view key) const;
    // The built-in text, else the key: what a language without a file shows.
    std::string Built_In_Or_Key(std::string_view key) const;
    // The built-in text; empty when the key has none.
    std::string_view Built_In(std::string_view key) const;

  private:
    std::vector<Text_Pairs> Built_In_;
    Empty_Entry Empty_Entry_;
    Built_In_Keys Built_In_Keys_;
    std::optional<Language_Table> Entries_;
};

}  // namespace common
