// Keyed settings files ("KEY  value {comment}") and the text routines that read their values
// and show texts of outside files on a terminal.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/Keyed_Store.h"
#include "fuzz/Fuzz_Support.h"
#include "platform/Code_Page.h"
#include "text/Text.h"

namespace {

using fuzz_support::Fuzz_Check;

// The first key of the text as its first line spells it.
std::string_view First_Key(std::string_view contents) {
    const std::string_view line =
        text::Trim_Front(contents.substr(0, contents.find_first_of("\r\n")));
    return line.substr(0, line.find_first_of(" ="));
}

bool Has_Control_Byte(std::string_view text) {
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Keep_Conversions_Loaded({"CP1251", "CP1252"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::As_Text(data, size);

    common::Keyed_Store store;
    store.Load_Keyed_Text(input);
    Fuzz_Check(store.Key_List.size() == store.Value_List.size() &&
               store.Key_List.size() == store.Comment_List.size());
    const std::string key(First_Key(input));
    for (const std::string_view wanted :
         {std::string_view("Language"), std::string_view("Font_Size"),
          std::string_view("Line_Number"), std::string_view(key)}) {
        (void)store.Find_Key(wanted);
        (void)store.Read_Key_Integer(wanted);
        (void)store.Read_Key_Boolean(wanted);
    }
    store.Set_Key(key, "value", "comment");
    Fuzz_Check(store.Find_Key(key) && store.Last_Value == "value");
    store.Set_Key("Launch_Excel", "True", "");
    Fuzz_Check(store.Read_Key_Boolean("launch_excel") && store.Last_Boolean);

    (void)text::Text_To_Integer(input);
    (void)text::Text_To_Count(input);

    // The pattern up to the first NUL and the name after it; without one, the two halves.
    const auto nul = input.find('\0');
    const bool halves = nul == std::string_view::npos;
    const std::string_view pattern = input.substr(0, halves ? size / 2 : nul);
    const std::string_view name = input.substr(halves ? size / 2 : nul + 1);
    (void)text::Matches_Wildcard(pattern, name);
    // Every text matches itself (a "*" or "?" also matches itself) and "*".
    Fuzz_Check(text::Matches_Wildcard(name, name));
    Fuzz_Check(text::Matches_Wildcard("*", name));

    Fuzz_Check(!Has_Control_Byte(text::Escape_Control(input)));
    for (const std::uint16_t code_page : std::initializer_list<std::uint16_t>{1251, 1252}) {
        const std::string shown = platform::Display_Text(input, code_page);
        Fuzz_Check(fuzz_support::Is_Valid_UTF8(shown) && !Has_Control_Byte(shown));
    }
    return 0;
}
