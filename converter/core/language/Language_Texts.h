#pragma once

#include <string>
#include <string_view>

#include "converter/core/settings/Converter_State.h"
#include "platform/File_Error.h"
#include "text/Problem.h"

namespace converter {

// The built-in English text of key (exact, case-sensitive match), or an empty text.
std::string Default_Text(std::string_view key);

// Working folder, separator, the language name and ".lng".
std::string Language_File_Path(const Converter_State& state);
std::string Language_File_Path(const std::string& folder, const std::string& language);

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

// The problem in words of the current language, as UTF-8: for messages. A key takes its
// built-in text when the language's file cannot be read now.
std::string Worded_UTF8(Converter_State& state, const text::Problem& problem);

// The character set a language file names ("Single_Byte_Character"), 1 when none.
int Language_File_Charset(const Converter_State& state);

// "English" and the names of the working folder's language files, in listing order.
void Find_Languages(Converter_State& state);

// The font character set of the current language: 1 for English and whenever the language
// file names none. Kept in the state and returned.
int Apply_Language_Charset(Converter_State& state);

// Runs fill, which looks up a window's texts in the current language; when the language's file
// cannot be read, the built-in texts stand in from then on (the language keeps its name, so the
// choice is saved as made) and fill runs again. Gives the reason, empty when the language was
// applied.
template <typename Fill>
std::string Fill_With_Fallback(Converter_State& state, Fill fill) {
    try {
        fill();
        return {};
    } catch (const platform::File_Error& error) {
        Close_Language(state);
        state.Language.Built_In_Texts = true;
        fill();
        return error.what();
    }
}

}  // namespace converter
