/*
 * Splits a text at its "|" bars into plural forms, lets the language name choose a rule and the
 * count an index under it, then fills the signed count into the form picked. The index comes from
 * the magnitude, so -1 takes the same form as 1. It is capped to the forms the text has.
 */
#include "common/Count_Text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/Text.h"

namespace common {
namespace {

enum class Plural_Rule { One_Other, East_Slavic, Polish, Czech };

Plural_Rule Rule_Of(std::string_view language) {
    constexpr std::array<std::string_view, 5> East_Slavic{"Russian", "Ukrainian", "Belarusian",
                                                          "Serbian", "Croatian"};
    for (const std::string_view name : East_Slavic) {
        if (text::Same_Ignoring_Case(language, name)) {
            return Plural_Rule::East_Slavic;
        }
    }
    if (text::Same_Ignoring_Case(language, "Polish")) {
        return Plural_Rule::Polish;
    }
    if (text::Same_Ignoring_Case(language, "Czech") ||
        text::Same_Ignoring_Case(language, "Slovak")) {
        return Plural_Rule::Czech;
    }
    return Plural_Rule::One_Other;
}

// Which form (from 0) the rule takes for the count.
std::size_t Form_Index(Plural_Rule rule, std::uint64_t n) {
    const std::uint64_t last = n % 10;
    const std::uint64_t last_two = n % 100;
    // The teens 12 to 14 are left out: 22 counts as few, 12 and 112 do not.
    const bool few = last >= 2 && last <= 4 && (last_two < 12 || last_two > 14);
    switch (rule) {
        case Plural_Rule::East_Slavic:
            if (last == 1 && last_two != 11) {
                return 0;
            }
            return few ? 1 : 2;
        case Plural_Rule::Polish:
            if (n == 1) {
                return 0;
            }
            return few ? 1 : 2;
        case Plural_Rule::Czech:
            if (n == 1) {
                return 0;
            }
            // Tests the whole number, not its last digit: 3 gives 1, 23 gives 2.
            return n >= 2 && n <= 4 ? 1 : 2;
        case Plural_Rule::One_Other:
            break;
    }
    return n == 1 ? 0 : 1;
}

}  // namespace

std::string Count_Text(std::string_view forms, std::int64_t count, std::string_view language) {
    std::vector<std::string_view> choices;
    for (std::size_t start = 0;;) {
        const auto bar = forms.find('|', start);
        choices.push_back(forms.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    // Unsigned subtraction also gives the right magnitude for the lowest int64, whose signed
    // negation would overflow.
    const std::uint64_t magnitude =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    const std::size_t index = Form_Index(Rule_Of(language), magnitude);
    // The loop stores at least one form even for empty text, so size() - 1 cannot wrap.
    return text::Fill_Places(choices[std::min(index, choices.size() - 1)], {std::to_string(count)});
}

}  // namespace common
