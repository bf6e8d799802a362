#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

struct Language_Entry {
    const char* Locale;  // language, or language_TERRITORY
    std::uint16_t Id;
    const char* Name;
    char Decimal;
};

// The first entry of a language is its fallback for territories not listed.
constexpr std::array Languages{
    Language_Entry{"en_US", 0x0409, "English (United States)", '.'},
    Language_Entry{"en_GB", 0x0809, "English (United Kingdom)", '.'},
    Language_Entry{"en_AU", 0x0C09, "English (Australia)", '.'},
    Language_Entry{"en_CA", 0x1009, "English (Canada)", '.'},
    Language_Entry{"en_IE", 0x1809, "English (Ireland)", '.'},
    Language_Entry{"ru_RU", 0x0419, "Russian (Russia)", ','},
    Language_Entry{"uk_UA", 0x0422, "Ukrainian (Ukraine)", ','},
    Language_Entry{"be_BY", 0x0423, "Belarusian (Belarus)", ','},
    Language_Entry{"kk_KZ", 0x043F, "Kazakh (Kazakhstan)", ','},
    Language_Entry{"bg_BG", 0x0402, "Bulgarian (Bulgaria)", ','},
    Language_Entry{"pl_PL", 0x0415, "Polish (Poland)", ','},
    Language_Entry{"cs_CZ", 0x0405, "Czech (Czech Republic)", ','},
    Language_Entry{"sk_SK", 0x041B, "Slovak (Slovakia)", ','},
    Language_Entry{"hu_HU", 0x040E, "Hungarian (Hungary)", ','},
    Language_Entry{"ro_RO", 0x0418, "Romanian (Romania)", ','},
    Language_Entry{"lt_LT", 0x0427, "Lithuanian (Lithuania)", ','},
    Language_Entry{"lv_LV", 0x0426, "Latvian (Latvia)", ','},
    Language_Entry{"et_EE", 0x0425, "Estonian (Estonia)", ','},
    Language_Entry{"de_DE", 0x0407, "German (Germany)", ','},
    Language_Entry{"de_AT", 0x0C07, "German (Austria)", ','},
    Language_Entry{"de_CH", 0x0807, "German (Switzerland)", '.'},
    Language_Entry{"fr_FR", 0x040C, "French (France)", ','},
    Language_Entry{"it_IT", 0x0410, "Italian (Italy)", ','},
    Language_Entry{"es_ES", 0x0C0A, "Spanish (Spain, International Sort)", ','},
    Language_Entry{"pt_PT", 0x0816, "Portuguese (Portugal)", ','},
    Language_Entry{"pt_BR", 0x0416, "Portuguese (Brazil)", ','},
    Language_Entry{"nl_NL", 0x0413, "Dutch (Netherlands)", ','},
    Language_Entry{"el_GR", 0x0408, "Greek (Greece)", ','},
    Language_Entry{"tr_TR", 0x041F, "Turkish (Turkey)", ','},
    Language_Entry{"sr_RS", 0x241A, "Serbian (Latin, Serbia)", ','},
    Language_Entry{"hr_HR", 0x041A, "Croatian (Croatia)", ','},
    Language_Entry{"sl_SI", 0x0424, "Slovenian (Slovenia)", ','},
    Language_Entry{"ka_GE", 0x0437, "Georgian (Georgia)", ','},
    Language_Entry{"hy_AM", 0x042B, "Armenian (Armenia)", '.'},
    Language_Entry{"az_AZ", 0x042C, "Azerbaijani (Latin, Azerbaijan)", ','},
    Language_Entry{"uz_UZ", 0x0443, "Uzbek (Latin, Uzbekistan)", ','},
    Language_Entry{"fi_FI", 0x040B, "Finnish (Finland)", ','},
    Language_Entry{"sv_SE", 0x041D, "Swedish (Sweden)", ','},
    Language_Entry{"da_DK", 0x0406, "Danish (Denmark)", ','},
    Language_Entry{"nb_NO", 0x0414, "Norwegian, Bokm\xE5l (Norway)", ','},
    Language_Entry{"he_IL", 0x040D, "Hebrew (Israel)", '.'},
    Language_Entry{"ar_SA", 0x0401, "Arabic (Saudi Arabia)", '.'},
    Language_Entry{"fa_IR", 0x0429, "Persian (Iran)", '/'},
    Language_Entry{"ja_JP", 0x0411, "Japanese (Japan)", '.'},
    Language_Entry{"zh_CN", 0x0804, "Chinese (Simplified, PRC)", '.'},
    Language_Entry{"ko_KR", 0x0412, "Korean (Korea)", '.'},
    Language_Entry{"vi_VN", 0x042A, "Vietnamese (Vietnam)", ','},
    Language_Entry{"th_TH", 0x041E, "Thai (Thailand)", '.'},
};

// "ru_RU.UTF-8@euro" -> "ru_RU"; "C" and "POSIX" stay as they are.
std::string_view Language_And_Territory(std::string_view locale_name) {
    const auto end = locale_name.find_first_of(".@");
    return end == std::string_view::npos ? locale_name : locale_name.substr(0, end);
}

const Language_Entry& Find_Entry(std::string_view locale_name) {
    const std::string_view wanted = Language_And_Territory(locale_name);
    const std::string_view language = wanted.substr(0, wanted.find('_'));
    const Language_Entry* fallback = &Languages.front();
    bool fallback_found = false;
    for (const auto& entry : Languages) {
        const std::string_view listed = entry.Locale;
        if (listed == wanted) {
            return entry;
        }
        if (!fallback_found && listed.substr(0, listed.find('_')) == language) {
            fallback = &entry;
            fallback_found = true;
        }
    }
    return *fallback;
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

}  // namespace platform
