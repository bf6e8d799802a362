/*
 * Checks which of the forms, separated by bars, Count_Text picks for a count in a language, and
 * that it puts the count in place of %1.
 */
#include "common/Count_Text.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Count_Text, EachLanguagePicksItsForm) {
    const std::string english = "%1 file|%1 files";
    const std::string russian = "%1 файл|%1 файла|%1 файлов";
    const std::string polish = "%1 plik|%1 pliki|%1 plików";
    const std::string czech = "%1 soubor|%1 soubory|%1 souborů";
    struct Case {
        std::string Forms;
        const char* Language;
        std::int64_t Count;
        std::string Expected;
    };
    // In Russian the last digit decides, as 21 goes with 1 and 22 with 2, except that 11, 12, 14
    // and 111 take the third form. Polish keeps its first form for 1, so 21 takes the third while
    // 22 takes the second. Czech looks at the whole number: 3 takes the second form, 22 the third.
    // The language's name matches in lower case too.
    const Case cases[] = {
        {english, "English", 0, "0 files"},
        {english, "English", 1, "1 file"},
        {english, "English", 2, "2 files"},
        {english, "Deutsch", 1, "1 file"},  // a language without a rule of its own
        {russian, "Russian", 1, "1 файл"},
        {russian, "russian", 2, "2 файла"},
        {russian, "Russian", 4, "4 файла"},
        {russian, "Russian", 5, "5 файлов"},
        {russian, "Russian", 11, "11 файлов"},
        {russian, "Russian", 12, "12 файлов"},
        {russian, "Russian", 14, "14 файлов"},
        {russian, "Russian", 21, "21 файл"},
        {russian, "Russian", 22, "22 файла"},
        {russian, "Russian", 111, "111 файлов"},
        {russian, "Russian", 0, "0 файлов"},
        {russian, "Ukrainian", 3, "3 файла"},
        {polish, "Polish", 1, "1 plik"},
        {polish, "Polish", 22, "22 pliki"},
        {polish, "Polish", 21, "21 plików"},
        {polish, "Polish", 12, "12 plików"},
        {czech, "Czech", 3, "3 soubory"},
        {czech, "Czech", 22, "22 souborů"},
        {"%1 Datei(en)", "Russian", 5, "5 Datei(en)"},  // fewer forms: the last one
        {"%1 файл|%1 файла", "Russian", 5, "5 файла"},
        {"files: %1 (%1)", "English", 3, "files: 3 (3)"},  // every %1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::Count_Text(c.Forms, c.Count, c.Language), c.Expected)
            << c.Language << " " << c.Count;
    }
}

}  // namespace
