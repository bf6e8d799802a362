#include "converter/core/workbook/Zip_Writer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/File_Error.h"
#include "text/Problem.h"

namespace converter {
namespace {

constexpr std::size_t Output_Flush_Size = 1 << 20;
constexpr std::uint32_t Max_32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint16_t Dos_Date = 0x21;  // 1 January 1980: the same bytes every time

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

std::uint32_t Field_32(std::int64_t value, bool zip64) {
    return zip64 ? Max_32 : static_cast<std::uint32_t>(value);
}

}  // namespace

Zip_Writer::Zip_Writer(platform::Replacement_File& file, bool large) : File_(file), Large_(large) {}

Zip_Writer::~Zip_Writer() {
    if (Thread_.joinable()) {
        {
            const std::lock_guard lock(Mutex_);
            Stop_ = true;
        }
        Changed_.notify_all();
        Thread_.join();
    }
}

void Zip_Writer::Add(std::string_view name, std::string_view contents) {
    Begin(name);
    Write(contents.data(), contents.size());
    End();
}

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
    Deflate_.Reset();
    Put(Local_Header(Current_));  // filled in by End
}

void Zip_Writer::Write(const char* data, std::size_t size) {
    Drain();
    Deflate(data, size);
}

void Zip_Writer::Deflate(const char* data, std::size_t size) {
    Current_.Crc = Crc32(Current_.Crc, data, size);
    Current_.Size += static_cast<std::int64_t>(size);
    const std::size_t before = Output_.size();
    try {
        Deflate_.Compress(data, size, false, Output_);
    } catch (const std::runtime_error& error) {
        throw platform::File_Error(File_.Path(), error.what());
    }
    Current_.Compressed += static_cast<std::int64_t>(Output_.size() - before);
    Offset_ += static_cast<std::int64_t>(Output_.size() - before);
    if (Output_.size() >= Output_Flush_Size) {
        Flush_Output();
    }
}

Zip_Writer::Chunk Zip_Writer::Write_Chunk(Chunk chunk) {
    std::unique_lock lock(Mutex_);
    if (!Thread_.joinable()) {
        Thread_ = std::thread([this] { Deflate_Chunks(); });
    }
    Changed_.wait(lock, [this] { return Waiting_.size() < Chunks_In_Flight || Failure_; });
    if (Failure_) {
        std::rethrow_exception(Failure_);
    }
    Waiting_.push_back(std::move(chunk));
    Changed_.notify_all();
    Chunk next;
    if (!Free_.empty()) {
        next = std::move(Free_.back());
        Free_.pop_back();
    }
    next.Size = 0;
    return next;
}

void Zip_Writer::Deflate_Chunks() {
    std::unique_lock lock(Mutex_);
    for (;;) {
        Changed_.wait(lock, [this] { return Stop_ || !Waiting_.empty(); });
        if (Stop_) {
            return;
        }
        Chunk chunk = std::move(Waiting_.front());
        Waiting_.pop_front();
        Busy_ = true;
        lock.unlock();
        std::exception_ptr failure;
        try {
            Deflate(chunk.Data.get(), chunk.Size);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        Busy_ = false;
        if (failure && !Failure_) {
            Failure_ = failure;
            Waiting_.clear();  // what follows a failed write is not written
        }
        Free_.push_back(std::move(chunk));
        Changed_.notify_all();
    }
}

void Zip_Writer::Drain() {
    std::unique_lock lock(Mutex_);
    Changed_.wait(lock, [this] { return (Waiting_.empty() && !Busy_) || Failure_; });
    if (Failure_) {
        std::rethrow_exception(Failure_);
    }
}

void Zip_Writer::End() {
    Drain();
    const std::size_t before = Output_.size();
    Deflate_.Compress(nullptr, 0, true, Output_);
    Current_.Compressed += static_cast<std::int64_t>(Output_.size() - before);
    Offset_ += static_cast<std::int64_t>(Output_.size() - before);
    Flush_Output();
    if (!Large_ && (Current_.Size > Max_32 || Current_.Compressed > Max_32)) {
        throw text::Problem_Error({"MSG_Part_Too_Big", {Current_.Name}});
    }
    File_.Write_At(Current_.Header_Offset, Local_Header(Current_));
    Entries_.push_back(Current_);
}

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
        const std::int64_t zip64_end_offset = Offset_;
        Put_32(end, 0x06064b50);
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
    Put_16(end, static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 0xFFFF)));
    Put_16(end, static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 0xFFFF)));
    Put_32(end, static_cast<std::uint32_t>(std::min<std::int64_t>(directory_size, Max_32)));
    Put_32(end, Field_32(directory_offset, directory_offset > Max_32 || Large_));
    Put_16(end, 0);
    Put(end);
    Flush_Output();
}

}  // namespace converter
