#pragma once

#include <cstdint>
#include <span>

namespace platform {

struct Locale_Entry {
    // glibc's language_TERRITORY, with @modifier where it matters ("sr_RS@latin").
    const char* Locale;
    // Windows language identifier.
    std::uint16_t Id;
    // English name as VerLanguageNameA gives it.
    const char* Name;
    // Decimal separator.
    char Decimal;
    // The ANSI code page Windows uses for this locale (1252, 1251, 932, ...); 0 when it has none.
    std::uint16_t Code_Page;
};

// Every locale of the table; the first entry of a language is its fallback for territories
// not listed.
std::span<const Locale_Entry> Locale_Table();

}  // namespace platform
