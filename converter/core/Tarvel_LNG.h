#pragma once

#include <string>
#include <string_view>

#include "converter/core/Converter_State.h"

namespace converter {

// The built-in English text of key (exact, case-sensitive match), or an empty text.
std::string Default_Text(std::string_view key);

// Working folder, separator, the language name and ".lng".
std::string Language_File_Path(const Converter_State& state);

// Fresh tables, filled from the current language's file when it exists.
void Load_Language(Converter_State& state);
// Bracket a batch of Get_Text lookups; nothing to do for "English".
void Open_Language(Converter_State& state);
void Close_Language(Converter_State& state);

// The key's text in the current language, else its built-in text, else the key itself.
std::string Get_Text(const Converter_State& state, std::string_view key);
// Get_Text with the tables loaded for this one lookup and released after it.
std::string Get_Text_Once(Converter_State& state, std::string_view key);
// Get_Text_Once as UTF-8, read in the code page of the language's character set: for messages.
std::string Get_Text_Once_UTF8(Converter_State& state, std::string_view key);

// The character set a language file names ("Single_Byte_Character"), 1 when none.
int Language_File_Charset(const Converter_State& state);

// "English" and the names of the working folder's language files, in listing order.
void Find_Languages(Converter_State& state);

// The font character set of the current language: 1 for English and whenever the language
// file names none. Kept in the state and returned.
int Apply_Language_Charset(Converter_State& state);

}  // namespace converter
