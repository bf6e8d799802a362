#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"  // Path_Separator

namespace test_support {

// A path written with "/" as this system writes it: expectations of the suite's own path rules.
inline std::string Native(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = platform::Path_Separator;
        }
    }
    return path;
}

// A path held as UTF-8, as the programs hold paths, for the standard library: a narrow path
// would pass through the system's code page on Windows.
inline std::filesystem::path Fs_Path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8_Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class Temp_Folder {
  public:
    // name_part, when given, ends the folder's name (a name in another script, say).
    explicit Temp_Folder(std::string_view name_part = {}) {
        const auto base = std::filesystem::temp_directory_path();
        std::random_device seed;
        std::mt19937_64 generator(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate =
                base / Fs_Path("tools-test-" + std::to_string(generator() % 1000000000) +
                               std::string(name_part));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                Path_ = Utf8_Path(candidate);
                while (Path_.size() > 1 && (Path_.back() == '/' || Path_.back() == '\\')) {
                    Path_.pop_back();
                }
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;
    ~Temp_Folder() {
        std::error_code ignored;
        std::filesystem::permissions(Fs_Path(Path_), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(Fs_Path(Path_), ignored);
    }

    const std::string& Path() const { return Path_; }
    // A path in the folder, joined with the system's separator as the programs join them.
    std::string operator/(std::string_view name) const {
        return Path_ + platform::Path_Separator + Native(std::string(name));
    }

    // Writes bytes exactly as given.
    std::string Write(std::string_view name, std::string_view bytes) const {
        const std::string path = *this / name;
        std::ofstream out(Fs_Path(path), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + path);
        }
        return path;
    }

  private:
    std::string Path_;
};

// The read-only attribute on Windows, no write permission for anyone elsewhere.
inline void Set_Read_Only(const std::string& path, bool read_only) {
    namespace fs = std::filesystem;
    constexpr auto write =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(Fs_Path(path), read_only ? write : fs::perms::owner_write,
                    read_only ? fs::perm_options::remove : fs::perm_options::add);
}

// Names in a folder, sorted, hidden ones included: what a failed write may leave behind.
inline std::vector<std::string> Names_In(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Fs_Path(folder))) {
        names.push_back(Utf8_Path(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string Read_Bytes(const std::string& path) {
    std::ifstream in(Fs_Path(path), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
