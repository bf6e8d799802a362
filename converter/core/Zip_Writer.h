#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/Deflate.h"
#include "platform/Files.h"

namespace converter {

// Writes a zip archive of deflated entries into a replacement file, one entry after another;
// an entry's data may be streamed. Each local header is filled in once its entry is complete,
// so the archive has no data descriptors. Entries may pass 4 GB when the archive is made large
// (ZIP64). Throws platform::File_Error naming the file.
class Zip_Writer {
  public:
    Zip_Writer(platform::Replacement_File& file, bool large);

    // An entry whose whole contents are at hand.
    void Add(std::string_view name, std::string_view contents);

    // A streamed entry: Begin, any number of Write, End.
    void Begin(std::string_view name);
    void Write(const char* data, std::size_t size);
    void End();

    // Writes the central directory; the archive is then complete.
    void Finish();

    // The bytes written so far, compressed.
    std::int64_t Written() const { return Offset_; }

  private:
    struct Entry {
        std::string Name;
        std::int64_t Header_Offset = 0;
        std::uint32_t Crc = 0;
        std::int64_t Size = 0;
        std::int64_t Compressed = 0;
    };

    void Put(std::string_view bytes);
    void Flush_Output();
    std::string Local_Header(const Entry& entry) const;

    platform::Replacement_File& File_;
    bool Large_;
    std::vector<Entry> Entries_;
    Entry Current_;
    bool Open_ = false;
    std::int64_t Offset_ = 0;  // where the next byte goes
    std::string Output_;       // compressed bytes not yet written
    Deflate_Stream Deflate_;
};

}  // namespace converter
