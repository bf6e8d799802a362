/*
 * Converts text between UTF-8 and a Windows code page, with UTF-16 as the middle step both ways.
 * Single-byte input goes byte by byte and UTF-8 input character by character, so that each
 * unconvertible item yields exactly one replacement; multi-byte code pages are converted in one
 * piece, as their characters span bytes. An invalid code page number never fails: input is then
 * read as 1252, and output is left as UTF-8.
 */
#include <windows.h>

#include <algorithm>

#include "platform/Code_Page.h"
#include "text/Text.h"

namespace platform {
namespace {

constexpr std::string_view Replacement_Character = "\xEF\xBF\xBD";

std::wstring To_Wide(std::string_view bytes, UINT code_page, DWORD flags) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    // The first call only measures and the second fills the buffer. With MB_ERR_INVALID_CHARS a
    // bad byte makes the length 0, which the caller sees as an empty result.
    const int length = ::MultiByteToWideChar(code_page, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(code_page, flags, bytes.data(), size, wide.data(), length);
    return wide;
}

std::string From_Wide(std::wstring_view wide, UINT code_page, BOOL* used_default) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    // The UTF code pages take neither a default character nor its flag.
    const bool utf = code_page == CP_UTF8;
    // Without this flag Windows would put a similar-looking character in place of one the code
    // page lacks, and used_default would not report it.
    const DWORD flags = utf ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* fallback = utf ? nullptr : "?";
    BOOL* used = utf ? nullptr : used_default;
    const int length =
        ::WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, fallback, used);
    if (length <= 0) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(code_page, flags, wide.data(), size, bytes.data(), length, fallback,
                          used);
    return bytes;
}

bool Is_Single_Byte(UINT code_page) {
    CPINFO info{};
    return ::GetCPInfo(code_page, &info) != 0 && info.MaxCharSize == 1;
}

}  // namespace

std::string Code_Page_To_UTF8(std::string_view bytes, std::uint16_t code_page) {
    if (!::IsValidCodePage(code_page)) {
        return Display_Text(bytes, 1252);
    }
    if (!Is_Single_Byte(code_page)) {
        return From_Wide(To_Wide(bytes, code_page, 0), CP_UTF8, nullptr);
    }
    // A byte at a time, so each byte the code page leaves undefined gives one U+FFFD.
    std::string text;
    for (const char byte : bytes) {
        const std::wstring wide =
            To_Wide(std::string_view(&byte, 1), code_page, MB_ERR_INVALID_CHARS);
        // Windows gives a byte the code page leaves undefined as the C1 control of its value.
        const bool undefined = wide.empty() || (static_cast<unsigned char>(byte) >= 0x80 &&
                                                wide[0] >= 0x80 && wide[0] <= 0x9F);
        if (undefined) {
            text += Replacement_Character;
        } else {
            text += From_Wide(wide, CP_UTF8, nullptr);
        }
    }
    return text;
}

std::string UTF8_To_Code_Page(std::string_view text, std::uint16_t code_page) {
    if (!::IsValidCodePage(code_page)) {
        return std::string(text);
    }
    std::string output;
    // A character at a time, so each one the code page cannot hold gives one "?".
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = text::UTF8_Sequence_Length(text.substr(i));
        if (length == 1) {
            output += text[i];
        } else if (length > 1) {
            BOOL used_default = FALSE;
            const std::string bytes =
                From_Wide(To_Wide(text.substr(i, length), CP_UTF8, 0), code_page, &used_default);
            // A character outside the BMP is two UTF-16 units and may come back as more than one
            // "?"; testing the flag reduces that to one.
            output += used_default || bytes.empty() ? std::string("?") : bytes;
        } else {
            output += '?';
        }
        // A length of 0 still moves on by one byte, so the loop ends on malformed input too.
        i += std::max<std::size_t>(length, 1);
    }
    return output;
}

}  // namespace platform
