#include "tests/support/Workbook_Check.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/File_Error.h"
#include "platform/Files.h"

namespace converter {
namespace {

constexpr std::uint32_t End_Signature = 0x06054b50;
constexpr std::uint32_t Zip64_Locator_Signature = 0x07064b50;
constexpr std::uint32_t Zip64_End_Signature = 0x06064b50;
constexpr std::uint32_t Central_Signature = 0x02014b50;
constexpr std::uint32_t Local_Signature = 0x04034b50;
constexpr std::string_view Sheet_End = "</worksheet>";
constexpr std::string_view Sheet_Prefix = "xl/worksheets/sheet";

// Little-endian numbers of a byte buffer; a read past its end gives nothing.
class Bytes {
  public:
    explicit Bytes(std::string_view data) : Data_(data) {}
    std::optional<std::uint64_t> Number(std::size_t at, int size) const {
        if (at + static_cast<std::size_t>(size) > Data_.size()) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i) {
            value =
                (value << 8) | static_cast<unsigned char>(Data_[at + static_cast<std::size_t>(i)]);
        }
        return value;
    }
    std::string_view Text(std::size_t at, std::size_t size) const {
        return at + size <= Data_.size() ? Data_.substr(at, size) : std::string_view();
    }

  private:
    std::string_view Data_;
};

class Zip_Reader {
  public:
    explicit Zip_Reader(std::string path)
        : Path_(std::move(path)), File_(platform::Open_Regular_File(Path_)) {}

    std::string Read(std::uint64_t at, std::size_t size) {
        std::string data(size, '\0');
        if (Seek(at) != 0) {
            throw platform::Make_File_Error(Path_, errno);
        }
        const std::size_t got = std::fread(data.data(), 1, size, File_.get());
        if (got < size && std::ferror(File_.get())) {
            throw platform::Make_File_Error(Path_, errno);
        }
        data.resize(got);
        return data;
    }

    // The last bytes of an entry's data, stored or deflated; nothing when it cannot be had.
    std::optional<std::string> Tail(std::uint64_t local_header, std::uint64_t compressed,
                                    std::uint64_t method) {
        const std::string header = Read(local_header, 30);
        const Bytes local(header);
        if (local.Number(0, 4) != Local_Signature || !local.Number(28, 2)) {
            return std::nullopt;
        }
        const std::uint64_t start = local_header + 30 + *local.Number(26, 2) + *local.Number(28, 2);
        if (method == 0) {
            const std::uint64_t keep = std::min<std::uint64_t>(compressed, Sheet_End.size());
            return Read(start + compressed - keep, static_cast<std::size_t>(keep));
        }
        if (method != 8) {
            return std::nullopt;
        }
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
            return std::nullopt;
        }
        std::string tail;
        std::vector<unsigned char> out(1 << 16);
        std::uint64_t done = 0;
        int status = Z_OK;
        while (status == Z_OK && done < compressed) {
            const std::size_t piece = static_cast<std::size_t>(
                std::min<std::uint64_t>(compressed - done, std::uint64_t{1} << 20));
            std::string in = Read(start + done, piece);
            if (in.empty()) {
                break;
            }
            done += in.size();
            stream.next_in = reinterpret_cast<Bytef*>(in.data());
            stream.avail_in = static_cast<uInt>(in.size());
            do {
                stream.next_out = out.data();
                stream.avail_out = static_cast<uInt>(out.size());
                status = inflate(&stream, Z_NO_FLUSH);
                if (status == Z_BUF_ERROR && stream.avail_in == 0) {
                    status = Z_OK;  // no progress without more input: the next piece
                }
                const std::size_t made = out.size() - stream.avail_out;
                tail.append(reinterpret_cast<const char*>(out.data()), made);
                if (tail.size() > Sheet_End.size()) {
                    tail.erase(0, tail.size() - Sheet_End.size());
                }
            } while (status == Z_OK && stream.avail_out == 0);
        }
        inflateEnd(&stream);
        if (status != Z_STREAM_END) {
            return std::nullopt;
        }
        return tail;
    }

  private:
    // Positions past 2 GB too, on every system.
    int Seek(std::uint64_t at) {
#ifdef _WIN32
        return _fseeki64(File_.get(), static_cast<__int64>(at), SEEK_SET);
#else
        return fseeko(File_.get(), static_cast<off_t>(at), SEEK_SET);
#endif
    }

    std::string Path_;
    platform::Open_File File_;
};

}  // namespace

std::optional<int> First_Cut_Sheet(const std::string& path) {
    Zip_Reader zip(path);
    const std::int64_t file_size = platform::File_Size(path);
    if (file_size < 0) {
        return 0;
    }
    const auto size = static_cast<std::uint64_t>(file_size);
    const std::uint64_t window = std::min<std::uint64_t>(size, 22 + 65535);
    const std::string end_area = zip.Read(size - window, static_cast<std::size_t>(window));
    const Bytes area(end_area);
    std::optional<std::size_t> end;
    for (std::size_t at = end_area.size() >= 22 ? end_area.size() - 22 + 1 : 0; at-- > 0;) {
        if (area.Number(at, 4) == End_Signature) {
            end = at;
            break;
        }
    }
    if (!end) {
        return 0;
    }
    std::uint64_t entries = area.Number(*end + 10, 2).value_or(0);
    std::uint64_t directory_size = area.Number(*end + 12, 4).value_or(0);
    std::uint64_t directory = area.Number(*end + 16, 4).value_or(0);
    if (directory == 0xFFFFFFFF || entries == 0xFFFF) {
        // ZIP64: the locator stands right before the end record.
        if (*end < 20 || area.Number(*end - 20, 4) != Zip64_Locator_Signature) {
            return 0;
        }
        const std::string record = zip.Read(area.Number(*end - 20 + 8, 8).value_or(size), 56);
        const Bytes zip64(record);
        if (zip64.Number(0, 4) != Zip64_End_Signature || !zip64.Number(48, 8)) {
            return 0;
        }
        entries = *zip64.Number(32, 8);
        directory_size = *zip64.Number(40, 8);
        directory = *zip64.Number(48, 8);
    }
    if (directory > size || directory_size > size - directory) {
        return 0;  // a directory the file cannot hold
    }
    const std::string listing = zip.Read(directory, static_cast<std::size_t>(directory_size));
    const Bytes central(listing);
    int sheets = 0;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < entries; ++i) {
        if (central.Number(at, 4) != Central_Signature || !central.Number(at + 46, 0)) {
            return 0;
        }
        const std::uint64_t method = *central.Number(at + 10, 2);
        std::uint64_t compressed = *central.Number(at + 20, 4);
        const std::uint64_t uncompressed = *central.Number(at + 24, 4);
        const std::size_t name_size = static_cast<std::size_t>(*central.Number(at + 28, 2));
        const std::size_t extra_size = static_cast<std::size_t>(*central.Number(at + 30, 2));
        const std::size_t comment_size = static_cast<std::size_t>(*central.Number(at + 32, 2));
        std::uint64_t local = *central.Number(at + 42, 4);
        const std::string_view name = central.Text(at + 46, name_size);
        // The sizes and the place of a large entry are in its ZIP64 extra field.
        for (std::size_t extra = at + 46 + name_size;
             extra + 4 <= at + 46 + name_size + extra_size;) {
            const std::uint64_t id = central.Number(extra, 2).value_or(0);
            const std::size_t length =
                static_cast<std::size_t>(central.Number(extra + 2, 2).value_or(0));
            if (id == 1) {
                std::size_t field = extra + 4;
                if (uncompressed == 0xFFFFFFFF) {
                    field += 8;
                }
                if (compressed == 0xFFFFFFFF) {
                    compressed = central.Number(field, 8).value_or(compressed);
                    field += 8;
                }
                if (local == 0xFFFFFFFF) {
                    local = central.Number(field, 8).value_or(local);
                }
            }
            extra += 4 + length;
        }
        if (name.starts_with(Sheet_Prefix)) {
            ++sheets;
            const auto tail = zip.Tail(local, compressed, method);
            if (!tail || !tail->ends_with(Sheet_End)) {
                return sheets;
            }
        }
        at += 46 + name_size + extra_size + comment_size;
    }
    return std::nullopt;
}

}  // namespace converter
