#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "converter/core/workbook/Deflate.h"
#include "platform/Files.h"

namespace converter {

// Writes a zip archive of deflated entries into a replacement file, one entry after another;
// an entry's data may be streamed. Each local header is filled in once its entry is complete,
// so the archive has no data descriptors. Entries may pass 4 GB when the archive is made large
// (ZIP64). A streamed entry's chunks may be deflated on a second thread while the caller makes
// the next ones (Write_Chunk). Throws platform::File_Error naming the file.
class Zip_Writer {
  public:
    // Bytes of a streamed entry: Size of them at Data.
    struct Chunk {
        std::unique_ptr<char[]> Data;
        std::size_t Size = 0;
    };

    Zip_Writer(platform::Replacement_File& file, bool large);
    Zip_Writer(const Zip_Writer&) = delete;
    Zip_Writer& operator=(const Zip_Writer&) = delete;
    ~Zip_Writer();

    // An entry whose whole contents are at hand.
    void Add(std::string_view name, std::string_view contents);

    // A streamed entry: Begin, any number of Write, End.
    void Begin(std::string_view name);
    void Write(const char* data, std::size_t size);
    // Hands the chunk over to be deflated on the second thread and gives back one whose bytes
    // are done with, to fill next (no bytes at first: the caller makes them). At most
    // Chunks_In_Flight are on their way. A failure there is thrown here or
    // by the next call.
    Chunk Write_Chunk(Chunk chunk);
    void End();

    // Writes the central directory; the archive is then complete.
    void Finish();

  private:
    struct Entry {
        std::string Name;
        std::int64_t Header_Offset = 0;
        std::uint32_t Crc = 0;
        std::int64_t Size = 0;
        std::int64_t Compressed = 0;
    };

    static constexpr std::size_t Chunks_In_Flight = 2;

    void Put(std::string_view bytes);
    void Flush_Output();
    void Deflate(const char* data, std::size_t size);
    // Waits until the second thread has written every chunk handed over; throws its failure.
    void Drain();
    void Deflate_Chunks();
    std::string Local_Header(const Entry& entry) const;

    platform::Replacement_File& File_;
    bool Large_;
    std::vector<Entry> Entries_;
    Entry Current_;
    std::int64_t Offset_ = 0;  // where the next byte goes
    std::string Output_;       // compressed bytes not yet written
    Deflate_Stream Deflate_;

    // The second thread and what it shares with the caller.
    std::thread Thread_;
    std::mutex Mutex_;
    std::condition_variable Changed_;
    std::deque<Chunk> Waiting_;  // handed over, not yet deflated
    std::vector<Chunk> Free_;    // deflated, to be filled again
    bool Busy_ = false;          // the thread deflates a chunk
    bool Stop_ = false;
    std::exception_ptr Failure_;
};

}  // namespace converter
