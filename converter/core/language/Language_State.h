#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/core/language/Converter_Texts.h"

namespace converter {

inline constexpr std::size_t Language_List_Size = 20;

struct Language_State {
    // The texts by key; the current language file's entries are open between Open_Language and
    // Close_Language.
    common::Text_Catalogue Catalogue{
        {Converter_Built_In_Texts}, common::Empty_Entry::The_Key, common::Built_In_Keys::Same_Case};
    // "English" and the language files of the working folder, at most Language_List_Size.
    std::vector<std::string> Language_List{"English"};
    std::uint8_t Language_Count = 1;
    int Language_Charset = 1;
    // The current language's file could not be read: its texts are the built-in ones until
    // another language is chosen, while the setting keeps the language's name.
    bool Built_In_Texts = false;
};

}  // namespace converter
