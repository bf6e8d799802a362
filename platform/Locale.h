#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The system's default language: its Windows language identifier and its English name as
// Windows gives it ("English (United States)", "Russian (Russia)").
struct System_Language {
    std::uint16_t Id = 0x0409;
    std::string Name = "English (United States)";
};

// The language of a locale name such as "ru_RU.UTF-8", "de_AT@euro", "C" or "POSIX".
System_Language Language_Of_Locale(std::string_view locale_name);

// The language of the environment's locale (LC_ALL, else LC_MESSAGES, else LANG).
System_Language Get_System_Language();

// The decimal separator of a locale name (a comma for most of Europe, a point for English).
char Decimal_Separator_Of_Locale(std::string_view locale_name);

// The user's decimal separator: that of LC_NUMERIC (LC_ALL first, LANG last).
char User_Decimal_Separator();

// The ANSI code page of a locale name (1251 for "ru_RU.UTF-8"); 1252 when its language has none.
std::uint16_t Code_Page_Of_Locale(std::string_view locale_name);

// The system's ANSI code page: that of the environment's LC_ALL, else LC_CTYPE, else LANG.
std::uint16_t System_Code_Page();

}  // namespace platform
