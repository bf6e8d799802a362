#include "platform/Locale.h"

#include "platform/Locale_Table.h"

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

}  // namespace

System_Language Language_Of_Locale(std::string_view locale_name) {
    const auto& entry = Find_Entry(locale_name);
    return {entry.Id, entry.Name};
}

char Decimal_Separator_Of_Locale(std::string_view locale_name) {
    return Find_Entry(locale_name).Decimal;
}

std::uint16_t Code_Page_Of_Locale(std::string_view locale_name) {
    const std::uint16_t code_page = Find_Entry(locale_name).Code_Page;
    // Unicode-only languages have no ANSI code page; programs that need one get Western.
    return code_page != 0 ? code_page : 1252;
}

}  // namespace platform
