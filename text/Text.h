#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text routines every layer shares. Texts are bytes; letter case means the ASCII letters a
// to z only, as the settings and list files of the suite compare them.
namespace text {

// Removes the characters with codes 0 to 32 at the front, or at both ends.
std::string_view Trim_Front(std::string_view text);
std::string_view Trim_Text(std::string_view text);

char Upper_Char(char c);
std::string Upper_Ascii(std::string_view text);

// Equal when the ASCII letters are taken as capitals.
bool Same_Ignoring_Case(std::string_view a, std::string_view b);

// a comes before b when the ASCII letters are taken as capitals and the bytes compared as
// unsigned numbers, a shorter text before a longer one it begins: the order of file names in
// an NTFS folder.
bool Less_Ignoring_Case(std::string_view a, std::string_view b);

// Position of the first of keys that equals key without regard to case, or nothing.
std::optional<std::size_t> Find_Ignoring_Case(const std::vector<std::string>& keys,
                                              std::string_view key);

// The lines of a text, each ended by CR LF, LF or CR.
std::vector<std::string_view> Split_Lines(std::string_view text);

// A whole text as a signed 32-bit integer: blanks in front, an optional sign, decimal digits,
// or hexadecimal digits after "$", "x" or "0x". Anything else, or a number out of range,
// gives nothing.
std::optional<std::int32_t> Text_To_Integer(std::string_view text);

// A count as a file writes it: blanks around, an optional sign, decimal digits of any length.
// Numbers beyond the 64-bit range saturate, so a huge count stays huge rather than wrapping.
std::optional<std::int64_t> Text_To_Count(std::string_view text);

// The text with every control byte (codes 0 to 31 and 127) written as \xNN, so bytes from
// outside files cannot reach a terminal as commands or cut a message.
std::string Escape_Control(std::string_view text);

// The text cut to width characters, or padded with blanks to width - 1 characters.
std::string Fit_Text(int width, std::string_view text);

// The pattern with "%1" to "%9" replaced by the values in one pass: a value's own "%2" stays as
// it is; a place without a value stays as written.
std::string Fill_Places(std::string_view pattern, const std::vector<std::string>& values);

// The name matches the wildcard pattern ("*" any run, "?" one character) without regard to
// case.
bool Matches_Wildcard(std::string_view pattern, std::string_view name);

// The characters of a UTF-8 text (its bytes that start one): how wide it shows in a fixed font.
std::size_t UTF8_Characters(std::string_view text);

// The length of the valid UTF-8 sequence at the start of text (1 for ASCII), or 0 when it starts
// with a byte that begins none (a stray, overlong, surrogate or cut sequence).
std::size_t UTF8_Sequence_Length(std::string_view text);

}  // namespace text
