#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace converter {

// A raw deflate stream at the fastest level: ISA-L where the build found it, zlib otherwise.
// Workbook parts are made of few distinct texts, so the fastest level loses little.
class Deflate_Stream {
  public:
    Deflate_Stream();
    Deflate_Stream(const Deflate_Stream&) = delete;
    Deflate_Stream& operator=(const Deflate_Stream&) = delete;
    ~Deflate_Stream();

    // Starts a new stream.
    void Reset();
    // Compresses size bytes and appends what comes out to out; last ends the stream.
    void Compress(const char* data, std::size_t size, bool last, std::string& out);

    // The name of the deflate in use, for the benchmark's report.
    static const char* Library();

  private:
    struct State;
    std::unique_ptr<State> State_;
};

// The CRC-32 of a zip entry, continued over size more bytes (start with 0).
std::uint32_t Crc32(std::uint32_t crc, const char* data, std::size_t size);

}  // namespace converter
