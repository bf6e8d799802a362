#pragma once

#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the fuzz targets share. A target never prints: a broken rule ends the process through
// Fuzz_Check, and libFuzzer reports it with the input that broke it.
namespace fuzz_support {

inline std::string_view As_Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Inputs that hold two files give the first one, then this line, then the second.
inline constexpr std::string_view Part_Separator = "\n--8<--\n";

// The first part and the rest; without a separator line the rest is empty.
inline std::pair<std::string_view, std::string_view> Split_Parts(std::string_view input) {
    const auto cut = input.find(Part_Separator);
    if (cut == std::string_view::npos) {
        return {input, {}};
    }
    return {input.substr(0, cut), input.substr(cut + Part_Separator.size())};
}

// The pieces of the input between NUL bytes (command-line arguments are cut so).
inline std::vector<std::string> Split_At_Nul(std::string_view input) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto end = input.find('\0', start);
        pieces.emplace_back(input.substr(start, end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

inline void Fuzz_Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
inline bool Is_Valid_UTF8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto first = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (first < 0x80) {
            ++i;
            continue;
        } else if (first >= 0xC2 && first <= 0xDF) {
            length = 2;
        } else if (first >= 0xE0 && first <= 0xEF) {
            length = 3;
            low = first == 0xE0 ? 0xA0 : 0x80;
            high = first == 0xED ? 0x9F : 0xBF;
        } else if (first >= 0xF0 && first <= 0xF4) {
            length = 4;
            low = first == 0xF0 ? 0x90 : 0x80;
            high = first == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            const unsigned char lowest = k == 1 ? low : 0x80;
            const unsigned char highest = k == 1 ? high : 0xBF;
            if (byte < lowest || byte > highest) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// A new folder for the process's files, in memory (/dev/shm) where the machine has it, else
// under /tmp; removed when the process exits normally (a crash leaves it for a look).
inline std::string Make_Scratch_Folder(const std::string& prefix) {
    static std::vector<std::string> folders;
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
    std::string pattern = base + prefix + ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    if (folders.empty()) {
        std::atexit([] {
            for (const auto& folder : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
    }
    folders.push_back(pattern);
    return pattern;
}

// glibc loads a code set's conversion module at iconv_open and unloads it again soon after the
// last iconv_close. The conversions open and close a converter for every text, so without one
// held open for the whole process each of them would load the module anew.
inline void Keep_Conversions_Loaded(std::initializer_list<const char*> code_sets) {
    static std::vector<iconv_t> held;
    static const int closed_at_exit = std::atexit([] {
        for (const iconv_t handle : held) {
            ::iconv_close(handle);
        }
    });
    (void)closed_at_exit;
    for (const char* code_set : code_sets) {
        const iconv_t handle = ::iconv_open("UTF-8", code_set);
        if (handle != reinterpret_cast<iconv_t>(-1)) {
            held.push_back(handle);
        }
    }
}

inline void Write_Bytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Fuzz_Check(static_cast<bool>(out));
}

}  // namespace fuzz_support
