/*
 * Converts texts between UTF-8, UTF-16 LE and the code pages of the suite's files. The UTF-16
 * functions go through single code points, with Decode_UTF8 and the two Append helpers as their
 * shared steps. Broken input never stops a conversion: a replacement is written and reading goes
 * on. Display_Text sorts mixed bytes into UTF-8 and code page runs, and the two path functions
 * convert only on Windows.
 */
#include "platform/Code_Page.h"

#include <array>

#include "platform/Locale.h"
#include "text/Text.h"

namespace platform {
namespace {

constexpr std::string_view Replacement_Character = "\xEF\xBF\xBD";

// Writes one to four bytes by the size of the code: U+20AC becomes E2 82 AC. Surrogates are not
// checked here; UTF16LE_To_UTF8 replaces lone ones before calling.
void Append_UTF8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Holds 16 bits only, so a code from 0x10000 up must be split into two surrogates first.
void Append_UTF16LE(std::string& out, std::uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

// The code point of the valid UTF-8 sequence of length bytes at the start of text.
std::uint32_t Decode_UTF8(std::string_view text, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The mask below would be 0x3F for length 1 and lose a bit: "A" (0x41) would become 0x01.
    if (length == 1) {
        return byte(0);
    }
    // Strips the length marker of the lead byte: for 3 bytes the mask is 0x0F, so E2 gives 2.
    std::uint32_t code = byte(0) & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    return code;
}

}  // namespace

std::uint16_t Code_Page_Of_Charset(int charset) {
    struct Pair {
        int Charset;
        std::uint16_t Code_Page;
    };
    static constexpr std::array<Pair, 9> Pairs{{{204, 1251},
                                                {238, 1250},
                                                {161, 1253},
                                                {162, 1254},
                                                {177, 1255},
                                                {178, 1256},
                                                {186, 1257},
                                                {163, 1258},
                                                {222, 874}}};
    for (const auto& pair : Pairs) {
        if (pair.Charset == charset) {
            return pair.Code_Page;
        }
    }
    return System_Code_Page();
}

std::string UTF16LE_To_UTF8(std::string_view bytes) {
    std::string text;
    const auto unit = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const std::uint32_t first = unit(i);
        i += 2;
        // The second unit is read only if both its bytes are there.
        if (first >= 0xD800 && first <= 0xDBFF && i + 1 < bytes.size()) {
            const std::uint32_t second = unit(i);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                i += 2;
                // Each half carries 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // U+1F600.
                Append_UTF8(text, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                continue;
            }
        }
        // After a high surrogate without its partner, i stands at the next unit, which is then
        // read on its own and not lost.
        if (first >= 0xD800 && first <= 0xDFFF) {
            text += Replacement_Character;  // a surrogate without its pair
        } else {
            Append_UTF8(text, first);
        }
    }
    if (i < bytes.size()) {
        text += Replacement_Character;  // an odd byte at the end
    }
    return text;
}

std::string UTF8_To_UTF16LE(std::string_view text) {
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = text::UTF8_Sequence_Length(text.substr(i));
        if (length == 0) {
            // One "?" for each byte that starts no valid sequence; reading resumes at the next
            // byte.
            Append_UTF16LE(bytes, '?');
            ++i;
            continue;
        }
        const std::uint32_t code = Decode_UTF8(text.substr(i), length);
        i += length;
        if (code >= 0x10000) {
            // The reverse of the joining above: U+1F600 less 0x10000 is 0xF600, whose upper bits
            // give D83D and lower ten DE00.
            Append_UTF16LE(bytes, 0xD800 + ((code - 0x10000) >> 10));
            Append_UTF16LE(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            Append_UTF16LE(bytes, code);
        }
    }
    return bytes;
}

// UTF-8 is tried first at each position, so code page bytes that happen to form a valid sequence
// are kept as UTF-8.
std::string Display_Text(std::string_view bytes, std::uint16_t code_page) {
    std::string shown;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = text::UTF8_Sequence_Length(bytes.substr(i));
        if (length == 1) {
            shown += text::Escape_Control(bytes.substr(i, 1));
            ++i;
        } else if (length > 1) {
            shown.append(bytes.substr(i, length));
            i += length;
        } else {
            // Neighbouring bytes that start no valid sequence are gathered and converted in one
            // call; the run ends where UTF-8 begins again.
            std::size_t end = i + 1;
            while (end < bytes.size() && text::UTF8_Sequence_Length(bytes.substr(end)) == 0) {
                ++end;
            }
            shown += Code_Page_To_UTF8(bytes.substr(i, end - i), code_page);
            i = end;
        }
    }
    return shown;
}

std::optional<std::string> Path_To_Code_Page_File(std::string_view path) {
#ifdef _WIN32
    std::string held = UTF8_To_Code_Page(path, System_Code_Page());
    // A character the code page cannot hold turns into "?" on the way out, so the text read back
    // differs from path and the loss is noticed.
    if (Code_Page_To_UTF8(held, System_Code_Page()) != path) {
        return std::nullopt;
    }
    return held;
#else
    return std::string(path);
#endif
}

std::string Path_From_Code_Page_File(std::string_view bytes) {
#ifdef _WIN32
    return Code_Page_To_UTF8(bytes, System_Code_Page());
#else
    return std::string(bytes);
#endif
}

}  // namespace platform
