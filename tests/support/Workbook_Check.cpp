/*
 * Reads a zip archive by hand, with zlib only for inflating and checksums, and tells the first
 * fault found. The whole file is held in one string; List_Entries walks the central directory over
 * a view of it, and Entry_Data then finds, inflates and checks the bytes of one entry. Zip faults
 * leave through Fault as exceptions, while Xml_Fault returns its finding as text. Workbook_Fault
 * turns both into one returned text, and starts the XML checks only once the archive has been read
 * in full.
 */
#include "tests/support/Workbook_Check.h"

#include <zlib.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace converter {
namespace {

constexpr std::uint32_t End_Signature = 0x06054b50;
constexpr std::uint32_t Zip64_Locator_Signature = 0x07064b50;
constexpr std::uint32_t Zip64_End_Signature = 0x06064b50;
constexpr std::uint32_t Central_Signature = 0x02014b50;
constexpr std::uint32_t Local_Signature = 0x04034b50;

// Little-endian numbers of a byte buffer; a read past its end gives nothing.
class Bytes {
  public:
    explicit Bytes(std::string_view data) : Data_(data) {}
    // Builds the value from the highest byte down, so the bytes 50 4B 03 04 with size 4 give
    // 0x04034B50. The place is tested before the subtraction, which therefore cannot wrap for a
    // huge offset read from the file. A size of 0 gives 0 if the place is no further than the
    // buffer's end, which makes it a plain bounds test.
    std::optional<std::uint64_t> Number(std::uint64_t at, int size) const {
        if (at > Data_.size() || static_cast<std::uint64_t>(size) > Data_.size() - at) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i) {
            value = (value << 8) |
                    static_cast<unsigned char>(
                        Data_[static_cast<std::size_t>(at) + static_cast<std::size_t>(i)]);
        }
        return value;
    }
    std::string_view Text(std::uint64_t at, std::uint64_t size) const {
        return at <= Data_.size() && size <= Data_.size() - at
                   ? Data_.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(size))
                   : std::string_view();
    }

  private:
    std::string_view Data_;
};

struct Entry {
    std::string Name;
    std::uint64_t Method = 0;
    std::uint64_t Crc = 0;
    std::uint64_t Compressed = 0;
    std::uint64_t Uncompressed = 0;
    std::uint64_t Local = 0;
};

[[noreturn]] void Fault(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

// The central directory's entries, ZIP64 sizes and places included.
std::vector<Entry> List_Entries(const std::string& path, std::string_view zip) {
    const Bytes file(zip);
    std::optional<std::uint64_t> end;
    // The end record has 22 fixed bytes and a comment of at most 65535, so the scan goes backwards
    // from the last place that can hold one. In a file of 100000 bytes it tries 99978 down to
    // 34443.
    const std::uint64_t lowest = zip.size() > 22 + 65535 ? zip.size() - 22 - 65535 : 0;
    for (std::uint64_t at = zip.size() >= 22 ? zip.size() - 22 + 1 : 0; at-- > lowest;) {
        if (file.Number(at, 4) == End_Signature) {
            end = at;
            break;
        }
    }
    if (!end) {
        Fault(path, "no zip: no end of central directory");
    }
    std::uint64_t count = *file.Number(*end + 10, 2);
    std::uint64_t directory_size = file.Number(*end + 12, 4).value_or(0);
    std::uint64_t directory = file.Number(*end + 16, 4).value_or(0);
    // A filled-up field sends the reader to the ZIP64 record. The locator takes the 20 bytes just
    // before the end record and holds that record's place at its byte 8.
    if (directory == 0xFFFFFFFF || count == 0xFFFF) {
        if (*end < 20 || file.Number(*end - 20, 4) != Zip64_Locator_Signature) {
            Fault(path, "ZIP64 sizes without their locator");
        }
        const std::uint64_t record = file.Number(*end - 20 + 8, 8).value_or(zip.size());
        // Being able to read the last field, at 48, proves that those at 32 and 40 are there too,
        // so the reads below need no test.
        if (file.Number(record, 4) != Zip64_End_Signature || !file.Number(record + 48, 8)) {
            Fault(path, "ZIP64 end record missing");
        }
        count = *file.Number(record + 32, 8);
        directory_size = *file.Number(record + 40, 8);
        directory = *file.Number(record + 48, 8);
    }
    // Two comparisons instead of a sum, since 64-bit values from the file could wrap when added.
    if (directory > zip.size() || directory_size > zip.size() - directory) {
        Fault(path, "a central directory the file cannot hold");
    }
    std::vector<Entry> entries;
    std::uint64_t at = directory;
    for (std::uint64_t i = 0; i < count; ++i) {
        // The zero-size read at 46 confirms that the whole fixed header lies in the file before
        // its fields are dereferenced. A count larger than the entries present ends here too.
        if (file.Number(at, 4) != Central_Signature || !file.Number(at + 46, 0)) {
            Fault(path, "damaged central directory entry " + std::to_string(i + 1));
        }
        Entry entry;
        entry.Method = *file.Number(at + 10, 2);
        entry.Crc = *file.Number(at + 16, 4);
        entry.Compressed = *file.Number(at + 20, 4);
        entry.Uncompressed = *file.Number(at + 24, 4);
        const std::uint64_t name_size = *file.Number(at + 28, 2);
        const std::uint64_t extra_size = *file.Number(at + 30, 2);
        const std::uint64_t comment_size = *file.Number(at + 32, 2);
        entry.Local = *file.Number(at + 42, 4);
        entry.Name = std::string(file.Text(at + 46, name_size));
        for (std::uint64_t extra = at + 46 + name_size;
             extra + 4 <= at + 46 + name_size + extra_size;) {
            const std::uint64_t length = file.Number(extra + 2, 2).value_or(0);
            if (file.Number(extra, 2) == 1) {
                std::uint64_t field = extra + 4;
                // The ZIP64 field stores only the values whose 32-bit field is filled up, in this
                // fixed order, so the place moves on only after a value taken. If just Local is
                // filled up, it comes from the first 8 bytes.
                for (std::uint64_t* value :
                     {&entry.Uncompressed, &entry.Compressed, &entry.Local}) {
                    if (*value == 0xFFFFFFFF) {
                        *value = file.Number(field, 8).value_or(*value);
                        field += 8;
                    }
                }
            }
            extra += 4 + length;
        }
        entries.push_back(std::move(entry));
        at += 46 + name_size + extra_size + comment_size;
    }
    return entries;
}

std::string Inflate(const std::string& path, const Entry& entry, std::string_view data) {
    if (entry.Method == 0) {
        return std::string(data);
    }
    if (entry.Method != 8) {
        Fault(path, entry.Name + ": compression method " + std::to_string(entry.Method));
    }
    std::string out(static_cast<std::size_t>(entry.Uncompressed), '\0');
    z_stream stream{};
    // Negative window bits select raw deflate: zip entries carry neither a zlib header nor its
    // trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        Fault(path, entry.Name + ": inflate cannot start");
    }
    int status = Z_OK;
    std::uint64_t done_in = 0;
    std::uint64_t done_out = 0;
    char spare = 0;  // where output past the stated size goes, to find it
    // zlib counts in uInt, so input and output are handed over in pieces of at most 1 GiB. Once
    // out is full the stream may still have its end mark to read, so inflate goes on with one
    // spare byte; a byte written there means the stated size was too small. An entry with stated
    // size 0 uses the spare from the first round.
    while (status == Z_OK) {
        const std::uint64_t in_piece = std::min<std::uint64_t>(data.size() - done_in, 1u << 30);
        stream.next_in =
            reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + done_in));  // zlib's API
        stream.avail_in = static_cast<uInt>(in_piece);
        const bool room = done_out < out.size();
        const std::uint64_t out_piece =
            room ? std::min<std::uint64_t>(out.size() - done_out, 1u << 30) : 1;
        stream.next_out = reinterpret_cast<Bytef*>(room ? out.data() + done_out : &spare);
        stream.avail_out = static_cast<uInt>(out_piece);
        status = inflate(&stream, Z_NO_FLUSH);
        done_in += in_piece - stream.avail_in;
        const std::uint64_t made = out_piece - stream.avail_out;
        if (!room && made > 0) {
            inflateEnd(&stream);
            Fault(path, entry.Name + ": more data than its stated size");
        }
        done_out += made;
        // No progress with all input used means the stream stops before its end mark; the status
        // then leads to the fault below.
        if (status == Z_BUF_ERROR && done_in == data.size()) {
            break;
        }
        if (status == Z_BUF_ERROR) {
            status = Z_OK;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        Fault(path, entry.Name + ": deflate stream damaged or cut");
    }
    if (done_out != out.size()) {
        Fault(path, entry.Name + ": less data than its stated size");
    }
    return out;
}

std::string Entry_Data(const std::string& path, std::string_view zip, const Entry& entry) {
    const Bytes file(zip);
    if (file.Number(entry.Local, 4) != Local_Signature || !file.Number(entry.Local + 28, 2)) {
        Fault(path, entry.Name + ": no local header where the directory says");
    }
    // The local header has its own name and extra lengths, which need not equal the directory's.
    // With a name of 10 bytes and no extra field the data starts 40 bytes after Local.
    const std::uint64_t start =
        entry.Local + 30 + *file.Number(entry.Local + 26, 2) + *file.Number(entry.Local + 28, 2);
    if (start > zip.size() || entry.Compressed > zip.size() - start) {
        Fault(path, entry.Name + ": data past the end of the file");
    }
    std::string data = Inflate(
        path, entry,
        zip.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(entry.Compressed)));
    // With a null buffer crc32 returns its starting value; its length is a uInt too, hence the
    // pieces.
    uLong crc = crc32(0, nullptr, 0);
    for (std::size_t at = 0; at < data.size(); at += 1u << 30) {
        const std::size_t piece = std::min<std::size_t>(data.size() - at, 1u << 30);
        crc =
            crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), static_cast<uInt>(piece));
    }
    if (crc != entry.Crc) {
        Fault(path, entry.Name + ": CRC does not match its data");
    }
    return data;
}

// A strict parse of one XML part; rows of a sheet must ascend.
std::string Xml_Fault(const std::string& name, const std::string& xml) {
    // fromRawData copies nothing, so xml must outlive the reader.
    QXmlStreamReader reader(
        QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
    const bool sheet = name.starts_with("xl/worksheets/sheet");
    long long last_row = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // The reader hands over an entity it cannot resolve as a token; raising an error makes
        // atEnd true and turns it into a fault.
        if (reader.tokenType() == QXmlStreamReader::EntityReference) {
            reader.raiseError(QStringLiteral("undeclared entity &%1;").arg(reader.name()));
        }
        if (sheet && reader.isStartElement() && reader.name() == QStringLiteral("row")) {
            bool number = false;
            const long long row =
                reader.attributes().value(QStringLiteral("r")).toLongLong(&number);
            // last_row starts at 0, so row 0, a repeated row and a missing number are refused
            // while gaps pass: rows 3 and 5 are fine, a second 5 is not.
            if (!number || row <= last_row) {
                reader.raiseError(QStringLiteral("row %1 after row %2")
                                      .arg(reader.attributes().value(QStringLiteral("r")))
                                      .arg(last_row));
            }
            last_row = row;
        }
    }
    if (!reader.hasError()) {
        return {};
    }
    return name + ": line " + std::to_string(reader.lineNumber()) + ", column " +
           std::to_string(reader.columnNumber()) + ": " + reader.errorString().toStdString();
}

}  // namespace

std::map<std::string, std::string> Read_Workbook_Parts(const std::string& path) {
    const std::string zip = platform::Read_Whole_File(path);
    std::map<std::string, std::string> parts;
    for (const Entry& entry : List_Entries(path, zip)) {
        if (!parts.emplace(entry.Name, Entry_Data(path, zip, entry)).second) {
            Fault(path, entry.Name + ": stored twice");
        }
    }
    return parts;
}

std::string Workbook_Fault(const std::string& path) {
    std::map<std::string, std::string> parts;
    try {
        parts = Read_Workbook_Parts(path);
    } catch (const std::exception& error) {
        return error.what();
    }
    for (const char* needed : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                               "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml"}) {
        if (parts.count(needed) == 0) {
            return std::string(needed) + ": missing";
        }
    }
    // The map goes through the names in byte order, so of several XML faults the one in the lowest
    // name is returned. Other kinds of part get only the zip checks.
    for (const auto& [name, data] : parts) {
        if (name.ends_with(".xml") || name.ends_with(".rels")) {
            if (std::string fault = Xml_Fault(name, data); !fault.empty()) {
                return fault;
            }
        }
    }
    return {};
}

}  // namespace converter
