#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// A count in words, as the language says it: forms is "%1 file|%1 files" (English: one, other)
// or "%1 файл|%1 файла|%1 файлов" (Russian: one, few, many), a language file's text; the
// language's rule picks the form and "%1" becomes the count. A language without a rule of its
// own takes one form for 1 and the next for every other count; where a text gives fewer forms
// than the rule has, its last one stands in.
std::string Count_Text(std::string_view forms, std::int64_t count, std::string_view language);

}  // namespace common
