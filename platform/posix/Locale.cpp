/*
 * Answers what the user's language, decimal separator and code page are, from the POSIX locale
 * variables. Each public function passes its own category to one shared lookup, which yields a
 * locale name, and a table keyed by that name gives the result. The separator is the exception:
 * the C library is asked before the table.
 */
#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

std::string_view Locale_For(const char* category) {
    // LC_ALL overrides the single category, which overrides LANG. A variable set to an empty
    // string counts as unset.
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const auto value = Environment(name);
        if (!value.empty()) {
            return value;
        }
    }
    return "C";
}

}  // namespace

System_Language Get_System_Language() {
    return Language_Of_Locale(Locale_For("LC_MESSAGES"));
}

char User_Decimal_Separator() {
    const std::string name(Locale_For("LC_NUMERIC"));
    // The installed locale's own answer when it has one single-byte separator; the table
    // covers machines where that locale is not installed.
    if (locale_t numeric = ::newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0))) {
        const char* radix = ::nl_langinfo_l(RADIXCHAR, numeric);
        const bool single = radix != nullptr && std::strlen(radix) == 1;
        const char separator = single ? radix[0] : '\0';
        ::freelocale(numeric);
        if (single) {
            return separator;
        }
    }
    return Decimal_Separator_Of_Locale(name);
}

std::uint16_t System_Code_Page() {
    return Code_Page_Of_Locale(Locale_For("LC_CTYPE"));
}

}  // namespace platform
