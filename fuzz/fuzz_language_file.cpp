// Language files and the code-page conversions that carry their texts to the screen and
// UTF-16 profiles back and forth.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/Language_File.h"
#include "fuzz/Fuzz_Support.h"
#include "platform/Code_Page.h"

namespace {

using fuzz_support::Fuzz_Check;
using fuzz_support::Is_Valid_UTF8;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Keep_Conversions_Loaded({"UTF-16LE", "CP1251", "CP1252", "CP874", "CP1258"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::As_Text(data, size);

    const common::Language_Table table = common::Parse_Language_Text(input);
    Fuzz_Check(table.Keys.size() == table.Texts.size());

    // Cyrillic and Western, and two whose bytes above 127 are not all defined.
    for (const std::uint16_t code_page :
         std::initializer_list<std::uint16_t>{1251, 1252, 874, 1258}) {
        const std::string shown = platform::Code_Page_To_UTF8(input, code_page);
        Fuzz_Check(Is_Valid_UTF8(shown));
        (void)platform::UTF8_To_Code_Page(shown, code_page);
        (void)platform::UTF8_To_Code_Page(input, code_page);
    }

    const std::string from_utf16 = platform::UTF16LE_To_UTF8(input);
    Fuzz_Check(Is_Valid_UTF8(from_utf16));
    const std::string to_utf16 = platform::UTF8_To_UTF16LE(input);
    Fuzz_Check(to_utf16.size() % 2 == 0);
    if (Is_Valid_UTF8(input)) {
        Fuzz_Check(platform::UTF16LE_To_UTF8(to_utf16) == input);
    }
    return 0;
}
