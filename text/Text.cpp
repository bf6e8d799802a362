/*
 * Works on text byte by byte, with ASCII rules for blanks, letters and digits, so bytes from 0x80
 * up pass through trimming and case folding unchanged. The trimming and line-splitting functions
 * return views into the caller's text, which must outlive them. Case-blind work rests on
 * Upper_Char, and both number readers rest on Digit_Value. The functions share no state and can be
 * called in any order.
 */
#include "text/Text.h"

#include <algorithm>
#include <limits>

namespace text {
namespace {

// The cast matters where char is signed: a byte such as 0xE9 would be negative there and be
// trimmed as a blank.
bool Is_Control_Or_Blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

int Digit_Value(char c, bool hexadecimal) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hexadecimal && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (hexadecimal && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string_view Trim_Front(std::string_view text) {
    while (!text.empty() && Is_Control_Or_Blank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view Trim_Text(std::string_view text) {
    text = Trim_Front(text);
    while (!text.empty() && Is_Control_Or_Blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char Upper_Char(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Upper_Ascii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = Upper_Char(c);
    }
    return result;
}

bool Same_Ignoring_Case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper_Char(a[i]) != Upper_Char(b[i])) {
            return false;
        }
    }
    return true;
}

// Compares as upper case and unsigned, so "_" sorts after the letters ("ab" before "a_") and bytes
// from 0x80 after ASCII. A text sorts before a longer one that begins with it.
bool Less_Ignoring_Case(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(Upper_Char(a[i]));
        const auto y = static_cast<unsigned char>(Upper_Char(b[i]));
        if (x != y) {
            return x < y;
        }
    }
    return a.size() < b.size();
}

std::optional<std::size_t> Find_Ignoring_Case(const std::vector<std::string>& keys,
                                              std::string_view key) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (Same_Ignoring_Case(keys[i], key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> Split_Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        // Only "\r\n" is taken as a pair. For "a\r\n" the start moves to 3, the text's size, so
        // the loop stops without adding an empty line.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
    return lines;
}

// Takes leading spaces, a sign, a hexadecimal mark and digits in just that order, so "0x-1" and
// "12 " give nothing.
std::optional<std::int32_t> Text_To_Integer(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool hexadecimal = false;
    if (!text.empty() && text.front() == '$') {
        hexadecimal = true;
        text.remove_prefix(1);
    } else if (!text.empty() && (text.front() == 'x' || text.front() == 'X')) {
        hexadecimal = true;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hexadecimal = true;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Hexadecimal digits may fill all 32 bits (FFFFFFFF is -1); decimal ones must fit.
    const std::uint64_t limit = hexadecimal ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    const std::uint64_t base = hexadecimal ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const int digit = Digit_Value(c, hexadecimal);
        if (digit < 0) {
            return std::nullopt;
        }
        // magnitude fits 32 bits before each step, so this cannot overflow 64 bits ahead of the
        // test.
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Negates in unsigned arithmetic and keeps the low 32 bits: "-$10" has magnitude 16, which
    // becomes 0xFFFFFFF0 and so -16. This also reaches the lowest value, whose magnitude no
    // int32_t can hold.
    const auto bits = static_cast<std::uint32_t>(negative ? (~magnitude + 1) : magnitude);
    return static_cast<std::int32_t>(bits);
}

std::optional<std::int64_t> Text_To_Count(std::string_view text) {
    text = Trim_Text(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const int digit = Digit_Value(c, false);
        if (digit < 0) {
            return std::nullopt;
        }
        // Tests before multiplying, as signed overflow is undefined. With 922337203685477580 so
        // far, a 7 gives exactly Most and an 8 is held at Most. The loop still reads on, so a bad
        // character after a huge number gives nothing.
        magnitude = magnitude > (Most - digit) / 10 ? Most : magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

std::string Fit_Text(int width, std::string_view text) {
    const auto size = static_cast<std::size_t>(width < 0 ? 0 : width);
    if (text.size() >= size) {
        return std::string(text.substr(0, size));
    }
    std::string result(text);
    // size is at least 1 here, so size - 1 cannot wrap. Width 5 pads "1" to 4 characters and
    // leaves "1234" as it is.
    if (size - 1 > text.size()) {
        result.append(size - 1 - text.size(), ' ');
    }
    return result;
}

std::string Fill_Places(std::string_view pattern, const std::vector<std::string>& values) {
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto place = static_cast<std::size_t>(pattern[i + 1] - '1');
            // Values are appended without being scanned, so a "%2" inside one stays. A place
            // without a value falls through and is copied as written.
            if (place < values.size()) {
                result += values[place];
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

std::string Escape_Control(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            result += "\\x";
            result += Hex[code >> 4];
            result += Hex[code & 0xF];
        } else {
            result += c;
        }
    }
    return result;
}

bool Matches_Wildcard(std::string_view pattern, std::string_view name) {
    // Greedy matching with one step back to the last "*": linear for the patterns in use.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t star_name = 0;
    while (n < name.size()) {
        // The star is tested first because a name may hold a "*" as well: "*x" against "*ax" would
        // fail if the two stars were paired as equal characters.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_name = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Upper_Char(pattern[p]) == Upper_Char(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern may only be stars, which can match nothing.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so C3 A9 is one character; it does
// not check validity.
std::size_t UTF8_Characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Gives the length of the valid sequence that text begins with, or 0 if it is malformed or cut.
// text must not be empty, since its first byte is read without a test.
std::size_t UTF8_Sequence_Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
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
    // The mask keeps the first byte's share of the code, 0x0F for length 3: E2 82 AC gives 2, then
    // 0x82, then 0x20AC.
    std::uint32_t code = first & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Refuses a code that a shorter sequence could hold, such as E0 80 80, and the UTF-16
    // surrogates, such as ED A0 80 for 0xD800.
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace text
