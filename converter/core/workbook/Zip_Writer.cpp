/*
 * Runs the caller and a pool of deflating threads side by side. Hand_Over queues the bytes in
 * Pieces_, Work deflates them as threads come free, and Write_Finished takes them from the front,
 * so the output keeps the entry's order. Mutex_ guards the queue, the free chunks and the flags;
 * Current_, Offset_ and Output_ belong to the thread that set Writing_, or to the caller once
 * Drain has returned. Entries go one at a time through Begin, writes and End, and Finish comes
 * last, as it lists just the entries End has recorded.
 */
#include "converter/core/workbook/Zip_Writer.h"

#include <algorithm>
#include <limits>

#include "platform/File_Error.h"
#include "text/Problem.h"

namespace converter {
namespace {

constexpr std::size_t Output_Flush_Size = 1 << 20;
constexpr std::uint32_t Max_32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint16_t Dos_Date = 0x21;  // 1 January 1980: the same bytes every time

// Low byte first, as zip stores its numbers: Put_32 of 0x04034b50 gives the bytes 50 4b 03 04.
void Put_16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put_32(std::string& out, std::uint32_t value) {
    Put_16(out, value & 0xFFFF);
    Put_16(out, value >> 16);
}

void Put_64(std::string& out, std::uint64_t value) {
    Put_32(out, static_cast<std::uint32_t>(value & Max_32));
    Put_32(out, static_cast<std::uint32_t>(value >> 32));
}

// All ones send the reader to the ZIP64 fields for the real value. Without them the cast keeps
// just the low 32 bits, so the value has to fit.
std::uint32_t Field_32(std::int64_t value, bool zip64) {
    return zip64 ? Max_32 : static_cast<std::uint32_t>(value);
}

}  // namespace

// hardware_concurrency may return 0 when the count is unknown, and the clamp then gives 1; 16
// cores give 8. A count passed in is not capped. The threads start with the first piece, in
// Hand_Over.
Zip_Writer::Zip_Writer(platform::Replacement_File& file, bool large, std::size_t workers)
    : File_(file),
      Large_(large),
      Worker_Count_(workers != 0 ? workers
                                 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                           Most_Workers)) {}

// Pieces no worker has taken are dropped, and Output_ is not flushed. A worker in the middle of a
// piece finishes it first and may still write to File_, so the file has to outlive the writer.
Zip_Writer::~Zip_Writer() {
    {
        const std::lock_guard lock(Mutex_);
        Stop_ = true;
    }
    Changed_.notify_all();
    for (std::thread& worker : Workers_) {
        worker.join();
    }
}

void Zip_Writer::Add(std::string_view name, std::string_view contents) {
    Begin(name);
    Write(contents.data(), contents.size());
    End();
}

// The length depends on the name and Large_ alone, so the header End writes covers the one from
// Begin exactly: a 10-byte name takes 40 bytes, or 60 with the extra field.
std::string Zip_Writer::Local_Header(const Entry& entry) const {
    std::string header;
    Put_32(header, 0x04034b50);
    Put_16(header, Large_ ? 45 : 20);  // version needed
    Put_16(header, 0);                 // flags
    Put_16(header, 8);                 // deflated
    Put_16(header, 0);                 // time
    Put_16(header, Dos_Date);
    Put_32(header, entry.Crc);
    Put_32(header, Field_32(entry.Compressed, Large_));
    Put_32(header, Field_32(entry.Size, Large_));
    Put_16(header, static_cast<std::uint32_t>(entry.Name.size()));
    Put_16(header, Large_ ? 20 : 0);
    header += entry.Name;
    if (Large_) {
        Put_16(header, 0x0001);
        Put_16(header, 16);
        Put_64(header, static_cast<std::uint64_t>(entry.Size));
        Put_64(header, static_cast<std::uint64_t>(entry.Compressed));
    }
    return header;
}

void Zip_Writer::Begin(std::string_view name) {
    Drain();
    Current_ = Entry{};
    Current_.Name = std::string(name);
    Current_.Header_Offset = Offset_;
    // Each entry is a deflate stream of its own, so its first piece must not refer back to the
    // previous entry's bytes.
    Tail_.clear();
    Put(Local_Header(Current_));  // filled in by End
}

void Zip_Writer::Write(const char* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    Chunk chunk{std::make_unique<char[]>(size), size};
    std::copy_n(data, size, chunk.Data.get());
    // Not for reuse: this buffer is cut to size, too short for a Write_Chunk caller who fills
    // chunks to a fixed capacity.
    Hand_Over(std::move(chunk), false);
}

Zip_Writer::Chunk Zip_Writer::Write_Chunk(Chunk chunk) {
    return Hand_Over(std::move(chunk), true);
}

Zip_Writer::Chunk Zip_Writer::Hand_Over(Chunk chunk, bool reuse) {
    auto piece = std::make_unique<Piece>();
    piece->Reuse = reuse;
    // A copy taken before Tail_ moves on, so the worker can read it without the lock while the
    // caller goes on changing Tail_.
    piece->Before = Tail_;
    // The next piece looks back into the end of this one.
    const std::string_view bytes(chunk.Data.get(), chunk.Size);
    if (bytes.size() >= Deflate_Stream::Dictionary_Size) {
        Tail_.assign(bytes.substr(bytes.size() - Deflate_Stream::Dictionary_Size));
    } else {
        // A short piece joins the older bytes, and the oldest fall off: with a full Tail_ and a
        // piece of 100 bytes, the first 100 go.
        Tail_ += bytes;
        if (Tail_.size() > Deflate_Stream::Dictionary_Size) {
            Tail_.erase(0, Tail_.size() - Deflate_Stream::Dictionary_Size);
        }
    }
    piece->Input = std::move(chunk);

    std::unique_lock lock(Mutex_);
    while (Workers_.size() < Worker_Count_) {
        Workers_.emplace_back([this] { Work(); });
    }
    // Two pieces a worker: one it deflates, one ready for it; and one being written.
    Changed_.wait(lock, [this] { return Pieces_.size() < 2 * Worker_Count_ + 1 || Failure_; });
    if (Failure_) {
        std::rethrow_exception(Failure_);
    }
    Pieces_.push_back(std::move(piece));
    // Workers and caller wait on the same condition for different things, so waking a single
    // thread could pick one that cannot go on.
    Changed_.notify_all();
    Chunk next;
    if (!Free_.empty()) {
        next = std::move(Free_.back());
        Free_.pop_back();
    }
    // Just the count is reset; the buffer keeps the capacity it was handed over with, which the
    // caller has to know.
    next.Size = 0;
    return next;
}

void Zip_Writer::Work() {
    Deflate_Stream deflate;
    std::unique_lock lock(Mutex_);
    for (;;) {
        // The pointer stays good without the lock, as a piece leaves the queue only once it is
        // Done.
        Piece* piece = nullptr;
        Changed_.wait(lock, [&] {
            if (Stop_) {
                return true;
            }
            if (Failure_) {
                return false;  // nothing more is written
            }
            for (const auto& waiting : Pieces_) {
                if (!waiting->Taken) {
                    piece = waiting.get();
                    return true;
                }
            }
            return false;
        });
        if (Stop_) {
            return;
        }
        piece->Taken = true;
        lock.unlock();
        std::exception_ptr failure;
        try {
            const std::string_view input(piece->Input.Data.get(), piece->Input.Size);
            deflate.Compress_Piece(piece->Before, input, piece->Output);
        } catch (...) {
            // Kept for the caller to rethrow; an exception leaving the thread's function would end
            // the program.
            failure = std::current_exception();
        }
        lock.lock();
        piece->Done = true;
        if (failure && !Failure_) {
            Failure_ = failure;
        }
        Write_Finished(lock);
        Changed_.notify_all();
    }
}

// Entered and left with the lock held, but released around the CRC and the file write so that
// other workers can go on. Done is set under the lock, so the writing thread sees a piece finished
// meanwhile when it next checks the front.
void Zip_Writer::Write_Finished(std::unique_lock<std::mutex>& lock) {
    if (Writing_) {
        return;  // the thread that writes takes this piece too
    }
    Writing_ = true;
    while (!Failure_ && !Pieces_.empty() && Pieces_.front()->Done) {
        std::unique_ptr<Piece> piece = std::move(Pieces_.front());
        Pieces_.pop_front();
        lock.unlock();
        try {
            const auto size = static_cast<std::int64_t>(piece->Input.Size);
            const auto compressed = static_cast<std::int64_t>(piece->Output.size());
            // In order, as the bytes go out: cheaper than combining CRCs of the pieces.
            Current_.Crc = Crc32(Current_.Crc, piece->Input.Data.get(), piece->Input.Size);
            Current_.Size += size;
            Current_.Compressed += compressed;
            Offset_ += compressed;
            Output_ += piece->Output;
            if (Output_.size() >= Output_Flush_Size) {
                Flush_Output();
            }
        } catch (...) {
            // The lock is taken again before the break, since Writing_ and the caller's next steps
            // need it.
            lock.lock();
            Failure_ = std::current_exception();
            break;
        }
        lock.lock();
        if (piece->Reuse) {
            Free_.push_back(std::move(piece->Input));
        }
    }
    Writing_ = false;
}

void Zip_Writer::Drain() {
    std::unique_lock lock(Mutex_);
    // After a failure the queued pieces are never written, so waiting for an empty queue alone
    // would hang. Failure_ is not cleared, and later calls that drain or hand over throw it again.
    Changed_.wait(lock, [this] { return (Pieces_.empty() && !Writing_) || Failure_; });
    if (Failure_) {
        std::rethrow_exception(Failure_);
    }
}

void Zip_Writer::End() {
    Drain();
    // Closes the deflate stream that the pieces' outputs form when joined; an entry without
    // contents consists of this block alone.
    Output_ += Deflate_Stream::Final_Block;
    Current_.Compressed += static_cast<std::int64_t>(Deflate_Stream::Final_Block.size());
    Offset_ += static_cast<std::int64_t>(Deflate_Stream::Final_Block.size());
    // The provisional header may still be in Output_. It has to go out before Write_At, not after
    // the completed one.
    Flush_Output();
    if (!Large_ && (Current_.Size > Max_32 || Current_.Compressed > Max_32)) {
        throw text::Problem_Error({"MSG_Part_Too_Big", {Current_.Name}});
    }
    File_.Write_At(Current_.Header_Offset, Local_Header(Current_));
    Entries_.push_back(Current_);
}

// Offset_ also counts the bytes still waiting in Output_, so it gives a position in the archive,
// not how much the file has received.
void Zip_Writer::Put(std::string_view bytes) {
    Output_ += bytes;
    Offset_ += static_cast<std::int64_t>(bytes.size());
}

void Zip_Writer::Flush_Output() {
    File_.Write(Output_);
    Output_.clear();
}

void Zip_Writer::Finish() {
    Drain();
    const std::int64_t directory_offset = Offset_;
    std::string directory;
    for (const Entry& entry : Entries_) {
        // An entry's offset goes into the extra field only when it passes 32 bits: the field then
        // has 24 bytes of data instead of 16, or 28 instead of 20 with its own 4-byte head.
        const bool far = entry.Header_Offset > Max_32;
        Put_32(directory, 0x02014b50);
        Put_16(directory, Large_ ? 45 : 20);  // made by
        Put_16(directory, Large_ ? 45 : 20);  // needed
        Put_16(directory, 0);
        Put_16(directory, 8);
        Put_16(directory, 0);
        Put_16(directory, Dos_Date);
        Put_32(directory, entry.Crc);
        Put_32(directory, Field_32(entry.Compressed, Large_));
        Put_32(directory, Field_32(entry.Size, Large_));
        Put_16(directory, static_cast<std::uint32_t>(entry.Name.size()));
        Put_16(directory, Large_ ? (far ? 28 : 20) : 0);
        Put_16(directory, 0);  // comment
        Put_16(directory, 0);  // disk
        Put_16(directory, 0);  // internal attributes
        Put_32(directory, 0);  // external attributes
        Put_32(directory, Field_32(entry.Header_Offset, far));
        directory += entry.Name;
        if (Large_) {
            Put_16(directory, 0x0001);
            Put_16(directory, far ? 24 : 16);
            Put_64(directory, static_cast<std::uint64_t>(entry.Size));
            Put_64(directory, static_cast<std::uint64_t>(entry.Compressed));
            if (far) {
                Put_64(directory, static_cast<std::uint64_t>(entry.Header_Offset));
            }
        }
    }
    Put(directory);
    const auto directory_size = static_cast<std::int64_t>(directory.size());
    const auto count = static_cast<std::uint64_t>(Entries_.size());
    std::string end;
    if (Large_) {
        // Taken before end is put out, so it is where the ZIP64 record starts; the locator below
        // points back to it.
        const std::int64_t zip64_end_offset = Offset_;
        Put_32(end, 0x06064b50);
        // 2 + 2 + 4 + 4 + 4 * 8 bytes, up to the locator; it has to change with the fields below.
        Put_64(end, 44);  // the record's size after this field
        Put_16(end, 45);
        Put_16(end, 45);
        Put_32(end, 0);
        Put_32(end, 0);
        Put_64(end, count);
        Put_64(end, count);
        Put_64(end, static_cast<std::uint64_t>(directory_size));
        Put_64(end, static_cast<std::uint64_t>(directory_offset));
        Put_32(end, 0x07064b50);  // locator
        Put_32(end, 0);
        Put_64(end, static_cast<std::uint64_t>(zip64_end_offset));
        Put_32(end, 1);
    }
    Put_32(end, 0x06054b50);
    Put_16(end, 0);
    Put_16(end, 0);
    // Counts that do not fit are held at the largest value, so 70000 entries show as 65535 here
    // and in full in the ZIP64 record of a large archive.
    Put_16(end, static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 0xFFFF)));
    Put_16(end, static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 0xFFFF)));
    Put_32(end, static_cast<std::uint32_t>(std::min<std::int64_t>(directory_size, Max_32)));
    Put_32(end, Field_32(directory_offset, directory_offset > Max_32 || Large_));
    Put_16(end, 0);
    Put(end);
    Flush_Output();
}

}  // namespace converter
