#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Locale.h"  // System_Code_Page

namespace platform {

// Texts of the suite's files are bytes of a single-byte code page; terminals and windows show
// UTF-8. These convert between them.

// The code page a font character set draws with: 204 Cyrillic 1251, 238 Central European 1250,
// 161 Greek 1253, 162 Turkish 1254, 177 Hebrew 1255, 178 Arabic 1256, 186 Baltic 1257,
// 163 Vietnamese 1258, 222 Thai 874; anything else (0 and 1 above all) the system's.
std::uint16_t Code_Page_Of_Charset(int charset);

// Bytes of a code page as UTF-8; bytes the code page leaves undefined become U+FFFD.
std::string Code_Page_To_UTF8(std::string_view bytes, std::uint16_t code_page);
// UTF-8 as bytes of a code page; characters it cannot hold, and broken UTF-8, become "?".
std::string UTF8_To_Code_Page(std::string_view text, std::uint16_t code_page);

std::string UTF16LE_To_UTF8(std::string_view bytes);
std::string UTF8_To_UTF16LE(std::string_view text);

// What begins a file in UTF-16 LE.
inline constexpr std::string_view UTF16LE_Mark = "\xFF\xFE";

// A path (UTF-8 inside the programs) as a file in a code page holds it, and back: on Windows
// in the system's code page, as its ANSI file functions wrote such files; elsewhere the UTF-8
// bytes as they are. Nothing when the code page cannot hold the path: the file must go over
// to UTF-16 to name it.
std::optional<std::string> Path_To_Code_Page_File(std::string_view path);
std::string Path_From_Code_Page_File(std::string_view bytes);

// A text for a terminal or a window: what is valid UTF-8 stays; every other byte is read in
// code_page; control bytes are written as \xNN. File names of this system are UTF-8 already,
// texts of the suite's files are not, so one message may hold both.
std::string Display_Text(std::string_view bytes, std::uint16_t code_page);

}  // namespace platform
