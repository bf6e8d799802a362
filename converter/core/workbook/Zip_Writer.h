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
// (ZIP64). An entry's bytes are deflated in pieces on worker threads, one per core, while the
// caller makes the next ones, and written in order; at most a few pieces per worker are on
// their way, so memory does not grow with the entry. Throws platform::File_Error naming the
// file, text::Problem_Error when the deflate fails.
class Zip_Writer {
  public:
    // Bytes of a streamed entry: Size of them at Data.
    struct Chunk {
        std::unique_ptr<char[]> Data;
        std::size_t Size = 0;
    };

    // workers: the deflate's threads; 0, one per core (at most Most_Workers).
    Zip_Writer(platform::Replacement_File& file, bool large, std::size_t workers = 0);
    Zip_Writer(const Zip_Writer&) = delete;
    Zip_Writer& operator=(const Zip_Writer&) = delete;
    ~Zip_Writer();

    static constexpr std::size_t Most_Workers = 8;

    // An entry whose whole contents are at hand.
    void Add(std::string_view name, std::string_view contents);

    // A streamed entry: Begin, any number of Write and Write_Chunk, End.
    void Begin(std::string_view name);
    // The bytes are copied.
    void Write(const char* data, std::size_t size);
    // Hands the chunk over to be deflated and gives back one whose bytes are done with, to fill
    // next (no bytes at first: the caller makes them). Waits while the workers have enough to
    // do. A failure there is thrown here or by the next call.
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

    // A piece of the present entry on its way: deflated by a worker, then written in order.
    struct Piece {
        Chunk Input;
        std::string Before;  // the entry's bytes just before it, for the dictionary
        std::string Output;
        bool Taken = false;  // a worker deflates it
        bool Done = false;
        bool Reuse = false;  // its chunk goes back to the caller
    };

    // Queues the chunk as the entry's next piece; gives back a written chunk to reuse, if any.
    Chunk Hand_Over(Chunk chunk, bool reuse);
    void Put(std::string_view bytes);
    void Flush_Output();
    // Waits until every piece handed over is written; throws a worker's failure.
    void Drain();
    void Work();
    // Under the lock: writes the finished pieces at the front, in order, unless another
    // thread does.
    void Write_Finished(std::unique_lock<std::mutex>& lock);
    std::string Local_Header(const Entry& entry) const;

    platform::Replacement_File& File_;
    bool Large_;
    std::size_t Worker_Count_;
    std::vector<Entry> Entries_;
    Entry Current_;
    std::int64_t Offset_ = 0;  // where the next byte goes
    std::string Output_;       // bytes not yet written
    std::string Tail_;         // the present entry's last bytes handed over (the dictionary)

    // The workers and what they share with the caller.
    std::vector<std::thread> Workers_;
    std::mutex Mutex_;
    std::condition_variable Changed_;
    std::deque<std::unique_ptr<Piece>> Pieces_;  // in the entry's order, not yet written
    std::vector<Chunk> Free_;                    // written, to be filled again
    bool Writing_ = false;                       // a worker writes finished pieces
    bool Stop_ = false;
    std::exception_ptr Failure_;
};

}  // namespace converter
