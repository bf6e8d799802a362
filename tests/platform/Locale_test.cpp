/*
 * Checks how locale names such as "sr_RS.UTF-8@latin" become a Windows language, a decimal
 * separator and an ANSI code page. The first tests pass names directly and cover exact matches,
 * fallbacks and modifiers. One test then walks the whole table and looks each row up by its own
 * name, so a new row is checked without being added here. The last group, for POSIX systems, goes
 * through the environment, where LC_ALL comes first, then the variable of the category asked for,
 * then LANG. Those variables belong to the process, so a fixture saves and restores them.
 */
#include "platform/Locale.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Locale_Table.h"

#include <gtest/gtest.h>

namespace {

// Windows language identifiers: the low ten bits name the language and the bits above them the
// regional variant. German (Germany) is 0x0407 and German (Austria) 0x0C07. Both have 0x07 in the
// low bits, with variants 1 and 3.
constexpr std::uint16_t English_US = 0x0409;
constexpr std::uint16_t Russian = 0x0419;
constexpr std::uint16_t German = 0x0407;

// "sr_RS@latin" -> "sr_RS.UTF-8@latin", as the environment writes it.
std::string Locale_Name_With_Charset(std::string_view locale) {
    // Without a modifier this is npos, and substr(0, npos) then takes the whole name: "en_US"
    // gives "en_US.UTF-8".
    const auto at = locale.find('@');
    std::string name(locale.substr(0, at));
    name += ".UTF-8";
    // Needed because substr with npos as its start throws out_of_range.
    if (at != std::string_view::npos) {
        name += locale.substr(at);
    }
    return name;
}

TEST(Language_Of_Locale_Test, MapsLocaleNamesToWindowsLanguages) {
    struct Case {
        const char* Locale;
        std::uint16_t Id;
        const char* Name;
    };
    // The character set after the dot never changes the result, and "@euro" is ignored because it
    // names no script. Names are stored in Windows-1252 bytes, so \xE5 is the letter å.
    const std::vector<Case> cases = {
        {"ru_RU.UTF-8", Russian, "Russian (Russia)"},
        {"en_US", English_US, "English (United States)"},
        {"en_GB.ISO-8859-1", 0x0809, "English (United Kingdom)"},
        {"de_AT@euro", 0x0C07, "German (Austria)"},
        {"de_DE.UTF-8@euro", German, "German (Germany)"},
        {"hi_IN.UTF-8", 0x0439, "Hindi (India)"},
        {"id_ID", 0x0421, "Indonesian (Indonesia)"},
        {"ms_MY.UTF-8", 0x043E, "Malay (Malaysia)"},
        {"fr_CA.UTF-8", 0x0C0C, "French (Canada)"},
        {"es_MX", 0x080A, "Spanish (Mexico)"},
        {"de_LU@euro", 0x1007, "German (Luxembourg)"},
        {"en_IN", 0x4009, "English (India)"},
        {"en_NZ.UTF-8", 0x1409, "English (New Zealand)"},
        {"pt_BR.UTF-8", 0x0416, "Portuguese (Brazil)"},
        {"zh_TW.UTF-8", 0x0404, "Chinese (Traditional, Taiwan)"},
        {"ar_EG.UTF-8", 0x0C01, "Arabic (Egypt)"},
        {"nb_NO.UTF-8", 0x0414, "Norwegian, Bokm\xE5l (Norway)"},
        // The modifier picks the script: glibc's sr_RS is Cyrillic.
        {"sr_RS.UTF-8", 0x281A, "Serbian (Cyrillic, Serbia)"},
        {"sr_RS.UTF-8@latin", 0x241A, "Serbian (Latin, Serbia)"},
        {"sr_RS@latin", 0x241A, "Serbian (Latin, Serbia)"},
        {"uz_UZ", 0x0443, "Uzbek (Latin, Uzbekistan)"},
        {"uz_UZ.UTF-8@cyrillic", 0x0843, "Uzbek (Cyrillic, Uzbekistan)"},
        {"ca_ES.UTF-8@valencia", 0x0803, "Valencian (Spain)"},
        {"ca_ES@euro", 0x0403, "Catalan (Catalan)"},
        {"C", English_US, "English (United States)"},
        {"C.UTF-8", English_US, "English (United States)"},
        {"POSIX", English_US, "English (United States)"},
        {"", English_US, "English (United States)"},
        // A territory not listed falls back to the language's first entry.
        {"ru_UA.UTF-8", Russian, "Russian (Russia)"},
        {"de_BE", German, "German (Germany)"},
        {"en_NG", English_US, "English (United States)"},
        {"es_AD", 0x0C0A, "Spanish (Spain, International Sort)"},
        {"pt_AO", 0x0816, "Portuguese (Portugal)"},
        {"ru", Russian, "Russian (Russia)"},
        {"hi", 0x0439, "Hindi (India)"},
        {"sr", 0x281A, "Serbian (Cyrillic, Serbia)"},
        // A listed script outweighs a territory written in another one.
        {"sr_ME@latin", 0x241A, "Serbian (Latin, Serbia)"},
        {"uz@cyrillic", 0x0843, "Uzbek (Cyrillic, Uzbekistan)"},
        // An unknown language falls back to English (United States).
        {"xx_RU", English_US, "English (United States)"},
        {"eo", English_US, "English (United States)"},
    };
    for (const auto& c : cases) {
        // Names the locale in the output, as one row's failure does not stop the loop.
        SCOPED_TRACE(c.Locale);
        const auto language = platform::Language_Of_Locale(c.Locale);
        EXPECT_EQ(language.Id, c.Id);
        EXPECT_EQ(language.Name, c.Name);
    }
}

TEST(Decimal_Separator_Of_Locale_Test, CommaForMostOfEuropePointForEnglish) {
    // The language alone does not decide: de_DE has a comma and de_CH a point, and es_MX has a
    // point. Unknown locales and "C" give a point.
    const std::vector<std::pair<const char*, char>> cases = {
        {"ru_RU.UTF-8", ','},
        {"de_DE", ','},
        {"de_AT@euro", ','},
        {"ru", ','},
        {"en_US.UTF-8", '.'},
        {"en_GB", '.'},
        {"C", '.'},
        {"xx_YY", '.'},
        {"de_CH", '.'},
        {"fr_CA", ','},
        {"es_MX", '.'},
        {"pt_BR", ','},
        {"hi_IN", '.'},
        {"sr_RS@latin", ','},
        {"vi_VN", ','},
        {"id_ID", ','},
        {"ja_JP", '.'},
        // glibc's separator here (U+066B) does not fit one char.
        {"ps_AF", '.'},
    };
    for (const auto& [locale, separator] : cases) {
        EXPECT_EQ(platform::Decimal_Separator_Of_Locale(locale), separator) << locale;
    }
}

TEST(Code_Page_Of_Locale_Test, GivesTheAnsiCodePageOfTheLocalesLanguage) {
    // The modifier counts here as well, as another script needs another code page: sr_RS gives
    // 1251 for Cyrillic and "@latin" gives 1250. A territory not listed takes the page of its
    // language, so ru_UA gives 1251. Unknown and empty names end at 1252.
    const std::vector<std::pair<const char*, std::uint16_t>> cases = {
        {"ru_RU.UTF-8", 1251},
        {"pl_PL", 1250},
        {"el_GR.UTF-8", 1253},
        {"tr_TR", 1254},
        {"he_IL", 1255},
        {"ar_SA", 1256},
        {"lt_LT", 1257},
        {"vi_VN", 1258},
        {"th_TH", 874},
        {"ja_JP.eucJP", 932},
        {"zh_CN", 936},
        {"ko_KR", 949},
        {"zh_TW", 950},
        {"de_DE@euro", 1252},
        {"C", 1252},
        {"", 1252},
        {"sr_RS", 1251},
        {"sr_RS.UTF-8@latin", 1250},
        {"uz_UZ", 1254},
        {"uz_UZ@cyrillic", 1251},
        {"ru_UA", 1251},
        {"xx_YY", 1252},
        // Unicode-only languages have none of their own.
        {"hi_IN", 1252},
        {"kk_KZ", 1252},
    };
    for (const auto& [locale, code_page] : cases) {
        EXPECT_EQ(platform::Code_Page_Of_Locale(locale), code_page) << locale;
    }
}

// Every row must be reachable by its own name and hold a usable id, name and separator.
TEST(Locale_Table_Test, EveryEntryIsUniqueReachableAndComplete) {
    const auto table = platform::Locale_Table();
    // Must stop the test, because front() on an empty table is undefined.
    ASSERT_FALSE(table.empty());
    // Pins en_US as the first row, the same locale the tests above expect for unknown languages.
    EXPECT_STREQ(table.front().Locale, "en_US");
    // 0 is accepted as the value of a row without an ANSI code page. Rows are checked against this
    // set and not through Code_Page_Of_Locale, which gives 1252 for a language that has none.
    const std::set<std::uint16_t> code_pages = {0,    874,  932,  936,  949,  950,  1250, 1251,
                                                1252, 1253, 1254, 1255, 1256, 1257, 1258};
    std::set<std::string_view> locales;
    std::set<std::uint16_t> ids;
    for (const auto& entry : table) {
        const std::string_view locale = entry.Locale;
        SCOPED_TRACE(locale);
        // insert reports false in second when the value was there already, which is how duplicates
        // are found.
        EXPECT_TRUE(locales.insert(locale).second) << "listed twice";
        EXPECT_TRUE(ids.insert(entry.Id).second) << "id listed twice";
        EXPECT_NE(entry.Id, 0);
        // An assertion that ends the test, since building a string_view from a null pointer on the
        // next line is undefined.
        ASSERT_NE(entry.Name, nullptr);
        EXPECT_NE(std::string_view(entry.Name), "");
        // The character functions are undefined for negative values, and a plain char above 0x7F
        // may be negative.
        const auto decimal = static_cast<unsigned char>(entry.Decimal);
        // Lets through punctuation such as a point or a comma. A letter, digit, space or control
        // character could not be told from the rest of a number or would not show.
        EXPECT_TRUE(std::isprint(decimal) && !std::isalnum(decimal) && decimal != ' ')
            << static_cast<int>(decimal);
        EXPECT_EQ(code_pages.count(entry.Code_Page), 1U) << entry.Code_Page;
        // language_TERRITORY[@modifier]
        const auto underscore = locale.find('_');
        // Without this stop, npos + 1 would wrap to 0 and the language letters would be checked as
        // the territory.
        ASSERT_NE(underscore, std::string_view::npos);
        EXPECT_GE(underscore, 2U);
        const auto territory = locale.substr(underscore + 1, 2);
        // substr gives fewer characters near the end of the name: "en_U" would yield just "U". The
        // length has to be certain before territory[1] is read.
        ASSERT_EQ(territory.size(), 2U);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(territory[0])) &&
                    std::isupper(static_cast<unsigned char>(territory[1])));

        // A row another one shadows would never be found.
        const std::string name = Locale_Name_With_Charset(locale);
        // If an earlier row answered for this name, its id would come back instead. Ids are
        // unique, so that shows as a mismatch.
        EXPECT_EQ(platform::Language_Of_Locale(name).Id, entry.Id) << name;
        EXPECT_EQ(platform::Decimal_Separator_Of_Locale(name), entry.Decimal) << name;
    }
}

#ifndef _WIN32
// POSIX systems take the language from the locale variables; Windows asks the system.

// Sets the locale variables for one test and puts the old ones back afterwards.
struct Locale_Environment_Test : ::testing::Test {
    // The positions matter: Saved is filled in this order and restored by the same index. A test
    // that sets another variable must add it here, or the value leaks into later tests.
    static constexpr const char* Names[] = {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_CTYPE",
                                            "LANG"};

    void SetUp() override {
        for (const char* name : Names) {
            // The pointer may stop being valid once the environment is changed, so the value is
            // copied into a string. Null, for an unset variable, is kept apart from an empty
            // value.
            const char* value = std::getenv(name);
            Saved.push_back(value == nullptr ? std::nullopt : std::optional<std::string>(value));
        }
    }
    // GoogleTest also runs this after a failed assertion in the test body, so the old values come
    // back either way.
    void TearDown() override {
        for (std::size_t i = 0; i < Saved.size(); ++i) {
            Set(Names[i], Saved[i] ? Saved[i]->c_str() : nullptr);
        }
    }

    // A null value unsets the variable.
    static void Set(const char* name, const char* value) {
        // Null and "" differ here: an empty string is really stored as an empty variable, which
        // the rows with "" rely on.
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }

    // Entry i belongs to Names[i]. An empty optional means that the variable was not set before
    // the test.
    std::vector<std::optional<std::string>> Saved;
};

TEST_F(Locale_Environment_Test, SystemLanguageTakesLcAllThenLcMessagesThenLang) {
    struct Case {
        const char* Lc_All;
        const char* Lc_Messages;
        const char* Lang;
        std::uint16_t Id;
    };
    // "C" in LC_ALL is a real choice and gives English even though the others name German and
    // Russian. It is not skipped the way an empty value is.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, English_US},
        {nullptr, nullptr, "ru_RU.UTF-8", Russian},
        {nullptr, "de_DE.UTF-8", "ru_RU.UTF-8", German},
        {"ru_RU.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", Russian},
        {"C", "de_DE.UTF-8", "ru_RU.UTF-8", English_US},
        // Empty variables count as unset.
        {"", "", "ru_RU.UTF-8", Russian},
    };
    for (const auto& c : cases) {
        // Each round sets or unsets the three variables it varies, so nothing from the row before
        // remains.
        Set("LC_ALL", c.Lc_All);
        Set("LC_MESSAGES", c.Lc_Messages);
        Set("LANG", c.Lang);
        // Only the messages category names the language.
        Set("LC_NUMERIC", "de_DE.UTF-8");
        // A dash marks an unset variable, which keeps it distinct from an empty one in the
        // message.
        SCOPED_TRACE(testing::Message()
                     << (c.Lc_All ? c.Lc_All : "-") << " / "
                     << (c.Lc_Messages ? c.Lc_Messages : "-") << " / " << (c.Lang ? c.Lang : "-"));
        EXPECT_EQ(platform::Get_System_Language().Id, c.Id);
    }
}

TEST_F(Locale_Environment_Test, UserDecimalSeparatorTakesLcAllThenLcNumericThenLang) {
    struct Case {
        const char* Lc_All;
        const char* Lc_Numeric;
        const char* Lang;
        char Separator;
    };
    // The last row has LC_ALL and LC_NUMERIC disagree: Russian gives a comma and English a point,
    // and the comma must win.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, '.'},
        {nullptr, nullptr, "de_DE.UTF-8", ','},
        {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", ','},
        {nullptr, "en_US.UTF-8", "ru_RU.UTF-8", '.'},
        {"C", "ru_RU.UTF-8", "de_DE.UTF-8", '.'},
        {"ru_RU.UTF-8", "en_US.UTF-8", nullptr, ','},
    };
    for (const auto& c : cases) {
        Set("LC_ALL", c.Lc_All);
        Set("LC_NUMERIC", c.Lc_Numeric);
        Set("LANG", c.Lang);
        // A decoy: if the messages category were consulted, Russian would give a comma in the rows
        // that expect a point.
        Set("LC_MESSAGES", "ru_RU.UTF-8");
        SCOPED_TRACE(testing::Message()
                     << (c.Lc_All ? c.Lc_All : "-") << " / " << (c.Lc_Numeric ? c.Lc_Numeric : "-")
                     << " / " << (c.Lang ? c.Lang : "-"));
        EXPECT_EQ(platform::User_Decimal_Separator(), c.Separator);
    }
}

TEST_F(Locale_Environment_Test, SystemCodePageTakesLcAllThenLcCtypeThenLang) {
    struct Case {
        const char* Lc_All;
        const char* Lc_Ctype;
        const char* Lang;
        std::uint16_t Code_Page;
    };
    // Each variable in a row leads to a different page, so the result shows which one was used. In
    // the fourth row, LC_ALL gives 1253, LC_CTYPE would give 1250 and LANG 1251.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, 1252},
        {nullptr, nullptr, "ru_RU.UTF-8", 1251},
        {nullptr, "pl_PL.UTF-8", "ru_RU.UTF-8", 1250},
        {"el_GR.UTF-8", "pl_PL.UTF-8", "ru_RU.UTF-8", 1253},
        {"C", "pl_PL.UTF-8", "ru_RU.UTF-8", 1252},
        {"", "", "ja_JP.UTF-8", 932},
    };
    for (const auto& c : cases) {
        Set("LC_ALL", c.Lc_All);
        Set("LC_CTYPE", c.Lc_Ctype);
        Set("LANG", c.Lang);
        // Only the character type category names the code page.
        Set("LC_MESSAGES", "tr_TR.UTF-8");
        // Turkish and Hebrew would give 1254 and 1255, which no row expects, so using either
        // variable by mistake fails at once.
        Set("LC_NUMERIC", "he_IL.UTF-8");
        SCOPED_TRACE(testing::Message()
                     << (c.Lc_All ? c.Lc_All : "-") << " / " << (c.Lc_Ctype ? c.Lc_Ctype : "-")
                     << " / " << (c.Lang ? c.Lang : "-"));
        EXPECT_EQ(platform::System_Code_Page(), c.Code_Page);
    }
}

#endif

}  // namespace
