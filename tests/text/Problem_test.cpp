#include "text/Problem.h"

#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// A problem is worded in the language asked for at the time, its values that are messages too;
// a plain value's own "%1" is never read as a place.
TEST(Problem_Test, IsWordedWithItsMessagesValuesInTheLanguageAskedFor) {
    const text::Problem problem("Failed", {text::Problem("Slot", {"1", "Tool"}), "a %1 b: gone"});
    const std::map<std::string, std::string, std::less<>> english{{"Failed", "%1: %2"},
                                                                  {"Slot", "slot %1 (%2)"}};
    const std::map<std::string, std::string, std::less<>> russian{
        {"Failed", "%1: %2"}, {"Slot", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBB. %1 (%2)"}};
    const auto in = [](const auto& texts) {
        return [&texts](std::string_view key) { return texts.find(key)->second; };
    };
    EXPECT_EQ(text::Worded(problem, in(english)), "slot 1 (Tool): a %1 b: gone");
    EXPECT_EQ(text::Worded(problem, in(russian)),
              "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBB. 1 (Tool): a %1 b: gone");
    EXPECT_EQ(text::Worded(text::Problem("as it stands"), in(english)), "as it stands");
    EXPECT_TRUE(text::Problem("plain").Is_Plain());
}

}  // namespace
