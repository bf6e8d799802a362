/*
 * Converts text between UTF-8, UTF-16LE and numbered code pages through iconv, and picks the code
 * page for a charset number. Each conversion opens its own Converter, whose Run puts a replacement
 * for what cannot be converted and carries on. UTF8_To_Code_Page and Display_Text first cut their
 * input into valid UTF-8 sequences, so bad bytes are dealt with apart from good ones. Display_Text
 * hands stretches that are not UTF-8 to Code_Page_To_UTF8, which turns back to Display_Text with
 * page 1252 when iconv does not know the page.
 */
#include "platform/Code_Page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/Locale.h"
#include "text/Text.h"

namespace platform {
namespace {

// An iconv conversion, closed when it goes out of scope.
class Converter {
  public:
    Converter(const std::string& to, const std::string& from)
        : Handle_(::iconv_open(to.c_str(), from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (Valid()) {
            ::iconv_close(Handle_);
        }
    }
    // iconv_open reports failure as -1 cast to the handle type, not as a null pointer.
    bool Valid() const { return Handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of input; a sequence that cannot be converted gives replacement and the
    // conversion goes on after skip bytes of input.
    std::string Run(std::string_view input, std::string_view replacement, std::size_t skip) {
        std::string output;
        char buffer[4096];
        auto* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        while (in_left > 0) {
            char* out = buffer;
            std::size_t out_left = sizeof buffer;
            const std::size_t done = ::iconv(Handle_, &in, &in_left, &out, &out_left);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            // A full buffer (E2BIG) is no error: iconv has moved in and in_left past what it
            // converted, so the loop goes on with an empty buffer.
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL: an unconvertible or cut sequence.
            output += replacement;
            // Near the end fewer than skip bytes may be left; the smaller step keeps in_left from
            // wrapping below zero.
            const std::size_t step = std::min(skip, in_left);
            in += step;
            in_left -= step;
        }
        // A call without input writes what a stateful encoding still holds back, such as the
        // sequence that returns to its initial state.
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        ::iconv(Handle_, nullptr, nullptr, &out, &out_left);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        return output;
    }

  private:
    iconv_t Handle_;
};

std::string Iconv_Name(std::uint16_t code_page) {
    return "CP" + std::to_string(code_page);
}

// The length of the valid UTF-8 sequence at the start of text, or 0.
std::size_t UTF8_Sequence_Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The first byte is read without a test, so text must not be empty.
    const unsigned char first = byte(0);
    std::size_t length = 0;
    // The smallest code that needs this many bytes; a lower one is an overlong form and is refused
    // at the end.
    std::uint32_t lowest = 0;
    if (first < 0x80) {
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    // Keeps the payload bits of the first byte. For a length of 2 the mask is 0xFF >> 3 = 0x1F, so
    // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    std::uint32_t code = first & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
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

std::string Code_Page_To_UTF8(std::string_view bytes, std::uint16_t code_page) {
    Converter converter("UTF-8", Iconv_Name(code_page));
    if (!converter.Valid()) {
        return Display_Text(bytes, 1252);
    }
    return converter.Run(bytes, "\xEF\xBF\xBD", 1);
}

std::string UTF8_To_Code_Page(std::string_view text, std::uint16_t code_page) {
    Converter converter(Iconv_Name(code_page), "UTF-8");
    if (!converter.Valid()) {
        return std::string(text);
    }
    std::string output;
    // A character at a time, so each one the code page cannot hold gives one "?".
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = UTF8_Sequence_Length(text.substr(i));
        if (length == 1) {
            output += text[i];
        } else if (length > 1) {
            // Skipping length bytes passes the whole character, so a two-byte one that the page
            // lacks gives one "?" and not two.
            output += converter.Run(text.substr(i, length), "?", length);
        } else {
            output += '?';
        }
        i += std::max<std::size_t>(length, 1);
    }
    return output;
}

std::string UTF16LE_To_UTF8(std::string_view bytes) {
    Converter converter("UTF-8", "UTF-16LE");
    // A step of 2 bytes keeps the reading aligned on UTF-16 units after a failure.
    return converter.Run(bytes, "\xEF\xBF\xBD", 2);
}

std::string UTF8_To_UTF16LE(std::string_view text) {
    Converter converter("UTF-16LE", "UTF-8");
    // The replacement is one UTF-16LE unit, and its length of 2 is given because the literal alone
    // would end at its zero byte.
    return converter.Run(text, std::string_view("?\0", 2), 1);
}

std::string Display_Text(std::string_view bytes, std::uint16_t code_page) {
    std::string shown;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = UTF8_Sequence_Length(bytes.substr(i));
        if (length == 1) {
            shown += text::Escape_Control(bytes.substr(i, 1));
            ++i;
        } else if (length > 1) {
            shown.append(bytes.substr(i, length));
            i += length;
        } else {
            std::size_t end = i + 1;
            // Gathers the whole run of bytes that are not UTF-8, so they are converted together:
            // in 41 E4 F6 42 the run is E4 F6.
            while (end < bytes.size() && UTF8_Sequence_Length(bytes.substr(end)) == 0) {
                ++end;
            }
            shown += Code_Page_To_UTF8(bytes.substr(i, end - i), code_page);
            i = end;
        }
    }
    return shown;
}

}  // namespace platform
