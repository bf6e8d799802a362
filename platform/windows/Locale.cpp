/*
 * Asks Windows anew on each call: the language and code page are the system's, the decimal
 * separator the current user's.
 */
#include "platform/Locale.h"

#include <windows.h>

namespace platform {

System_Language Get_System_Language() {
    System_Language language;
    language.Id = ::GetSystemDefaultLangID();
    char name[256] = {};
    if (::VerLanguageNameA(language.Id, name, sizeof name) > 0) {
        language.Name = name;
    }
    return language;
}

char User_Decimal_Separator() {
    char separator[8] = {};
    // The length counts the closing null, so 2 means exactly one character.
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) == 2) {
        return separator[0];
    }
    return '.';
}

std::uint16_t System_Code_Page() {
    return static_cast<std::uint16_t>(::GetACP());
}

}  // namespace platform
