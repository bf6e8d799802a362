#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "platform/posix/Locale_Table.h"

namespace platform {
namespace {

// A locale name split as "ru_RU.UTF-8@euro" -> "ru_RU" and "euro"; "C" and "POSIX" stay whole.
struct Locale_Name {
    std::string_view Base;
    std::string_view Modifier;
};

Locale_Name Split_Locale_Name(std::string_view locale_name) {
    Locale_Name name;
    const auto at = locale_name.find('@');
    if (at != std::string_view::npos) {
        name.Modifier = locale_name.substr(at + 1);
        locale_name = locale_name.substr(0, at);
    }
    name.Base = locale_name.substr(0, locale_name.find('.'));
    return name;
}

std::string_view Language_Of(std::string_view base) {
    return base.substr(0, base.find('_'));
}

// The entry for a locale name. The modifier names a script where it matters ("sr_RS@latin"),
// so a listed modifier of the same language wins over a territory written in another script;
// modifiers the table does not list ("@euro") are ignored.
const Locale_Entry& Find_Entry(std::string_view locale_name) {
    const auto table = Locale_Table();
    const Locale_Name wanted = Split_Locale_Name(locale_name);
    const std::string_view language = Language_Of(wanted.Base);
    const Locale_Entry* same_territory = nullptr;
    const Locale_Entry* same_modifier = nullptr;
    const Locale_Entry* same_language = nullptr;
    for (const auto& entry : table) {
        const Locale_Name listed = Split_Locale_Name(entry.Locale);
        if (Language_Of(listed.Base) != language) {
            continue;
        }
        if (listed.Modifier == wanted.Modifier) {
            if (listed.Base == wanted.Base) {
                return entry;
            }
            if (same_modifier == nullptr) {
                same_modifier = &entry;
            }
        }
        if (same_territory == nullptr && listed.Modifier.empty() && listed.Base == wanted.Base) {
            same_territory = &entry;
        }
        if (same_language == nullptr) {
            same_language = &entry;
        }
    }
    if (!wanted.Modifier.empty() && same_modifier != nullptr) {
        return *same_modifier;
    }
    if (same_territory != nullptr) {
        return *same_territory;
    }
    return same_language != nullptr ? *same_language : table.front();
}

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

std::string_view Locale_For(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const auto value = Environment(name);
        if (!value.empty()) {
            return value;
        }
    }
    return "C";
}

}  // namespace

System_Language Language_Of_Locale(std::string_view locale_name) {
    const auto& entry = Find_Entry(locale_name);
    return {entry.Id, entry.Name};
}

System_Language Get_System_Language() {
    return Language_Of_Locale(Locale_For("LC_MESSAGES"));
}

char Decimal_Separator_Of_Locale(std::string_view locale_name) {
    return Find_Entry(locale_name).Decimal;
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

std::uint16_t Code_Page_Of_Locale(std::string_view locale_name) {
    const std::uint16_t code_page = Find_Entry(locale_name).Code_Page;
    // Unicode-only languages have no ANSI code page; programs that need one get Western.
    return code_page != 0 ? code_page : 1252;
}

std::uint16_t System_Code_Page() {
    return Code_Page_Of_Locale(Locale_For("LC_CTYPE"));
}

}  // namespace platform
