/*
 * Resolves a key to a text by falling through from the open language file to the built-in pairs
 * and last to the key itself.
 */
#include "common/Text_Catalogue.h"

#include "text/Text.h"

namespace common {

void Text_Catalogue::Open(const std::string& language_file) {
    // Even a missing file leaves the catalogue open, with an empty table, so lookups then go on to
    // the built-in texts.
    Entries_ = Read_Language_File(language_file);
}

const Language_Table& Text_Catalogue::Entries() const {
    // Static, so that the reference handed out while closed stays valid after the call.
    static const Language_Table none;
    return Entries_ ? *Entries_ : none;
}

std::string_view Text_Catalogue::Built_In(std::string_view key) const {
    for (const auto& part : Built_In_) {
        for (const auto& [built_in_key, text] : part) {
            if (Built_In_Keys_ == Built_In_Keys::Same_Case
                    ? built_in_key == key
                    : text::Same_Ignoring_Case(built_in_key, key)) {
                return text;
            }
        }
    }
    return {};
}

std::string Text_Catalogue::Built_In_Or_Key(std::string_view key) const {
    const std::string_view text = Built_In(key);
    return std::string(text.empty() ? key : text);
}

std::string Text_Catalogue::Text(std::string_view key) const {
    if (Entries_) {
        if (const auto i = text::Find_Ignoring_Case(Entries_->Keys, key)) {
            const std::string& found = Entries_->Texts[*i];
            // An empty entry ends the search only under The_Key; otherwise it counts as not found.
            if (!found.empty() || Empty_Entry_ == Empty_Entry::The_Key) {
                return found.empty() ? std::string(key) : found;
            }
        }
    }
    return Built_In_Or_Key(key);
}

}  // namespace common
