#include "platform/Locale.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t English_US = 0x0409;
constexpr std::uint16_t Russian = 0x0419;
constexpr std::uint16_t German = 0x0407;

TEST(Language_Of_Locale_Test, MapsLocaleNamesToWindowsLanguages) {
    struct Case {
        const char* Locale;
        std::uint16_t Id;
        const char* Name;
    };
    const std::vector<Case> cases = {
        {"ru_RU.UTF-8", Russian, "Russian (Russia)"},
        {"en_US", English_US, "English (United States)"},
        {"en_GB.ISO-8859-1", 0x0809, "English (United Kingdom)"},
        {"de_AT@euro", 0x0C07, "German (Austria)"},
        {"de_DE.UTF-8@euro", German, "German (Germany)"},
        {"C", English_US, "English (United States)"},
        {"C.UTF-8", English_US, "English (United States)"},
        {"POSIX", English_US, "English (United States)"},
        {"", English_US, "English (United States)"},
        // A territory not listed falls back to the language's first entry.
        {"ru_UA.UTF-8", Russian, "Russian (Russia)"},
        {"de_LU", German, "German (Germany)"},
        {"en_NZ", English_US, "English (United States)"},
        {"ru", Russian, "Russian (Russia)"},
        // An unknown language falls back to English (United States).
        {"xx_RU", English_US, "English (United States)"},
        {"eo", English_US, "English (United States)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Locale);
        const auto language = platform::Language_Of_Locale(c.Locale);
        EXPECT_EQ(language.Id, c.Id);
        EXPECT_EQ(language.Name, c.Name);
    }
}

TEST(Decimal_Separator_Of_Locale_Test, CommaForMostOfEuropePointForEnglish) {
    const std::vector<std::pair<const char*, char>> cases = {
        {"ru_RU.UTF-8", ','}, {"de_DE", ','}, {"de_AT@euro", ','}, {"ru", ','},
        {"en_US.UTF-8", '.'}, {"en_GB", '.'}, {"C", '.'},          {"xx_YY", '.'},
    };
    for (const auto& [locale, separator] : cases) {
        EXPECT_EQ(platform::Decimal_Separator_Of_Locale(locale), separator) << locale;
    }
}

// Sets the locale variables for one test and puts the old ones back afterwards.
struct Locale_Environment_Test : ::testing::Test {
    static constexpr const char* Names[] = {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"};

    void SetUp() override {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            Saved.push_back(value == nullptr ? std::nullopt : std::optional<std::string>(value));
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < Saved.size(); ++i) {
            Set(Names[i], Saved[i] ? Saved[i]->c_str() : nullptr);
        }
    }

    // A null value unsets the variable.
    static void Set(const char* name, const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }

    std::vector<std::optional<std::string>> Saved;
};

TEST_F(Locale_Environment_Test, SystemLanguageTakesLcAllThenLcMessagesThenLang) {
    struct Case {
        const char* Lc_All;
        const char* Lc_Messages;
        const char* Lang;
        std::uint16_t Id;
    };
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
        Set("LC_ALL", c.Lc_All);
        Set("LC_MESSAGES", c.Lc_Messages);
        Set("LANG", c.Lang);
        // Only the messages category names the language.
        Set("LC_NUMERIC", "de_DE.UTF-8");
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
        Set("LC_MESSAGES", "ru_RU.UTF-8");
        SCOPED_TRACE(testing::Message()
                     << (c.Lc_All ? c.Lc_All : "-") << " / " << (c.Lc_Numeric ? c.Lc_Numeric : "-")
                     << " / " << (c.Lang ? c.Lang : "-"));
        EXPECT_EQ(platform::User_Decimal_Separator(), c.Separator);
    }
}

}  // namespace
