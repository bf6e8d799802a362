#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace converter {

// Raw deflate at the fastest level, ISA-L where the build found it, zlib otherwise, made piece by
// piece so that the pieces of one stream can be deflated at once on several threads: each piece
// starts afresh with the (up to) 32 KB before it as its dictionary and ends on a byte boundary
// (a sync flush), so the pieces' outputs joined in order, then Final_Block, are one stream that
// inflates to the pieces joined. Workbook parts are made of few distinct texts, so the fastest
// level and the pieces' fresh starts lose little.
class Deflate_Stream {
  public:
    // The last, empty block that ends a stream of pieces.
    static constexpr std::string_view Final_Block{"\x03\x00", 2};
    // The history a piece may look back into.
    static constexpr std::size_t Dictionary_Size = 32 * 1024;

    Deflate_Stream();
    Deflate_Stream(const Deflate_Stream&) = delete;
    Deflate_Stream& operator=(const Deflate_Stream&) = delete;
    ~Deflate_Stream();

    // Deflates piece, which follows before (its last Dictionary_Size bytes are used) in the
    // stream, and appends what comes out to out. Throws text::Problem_Error when the library
    // fails.
    void Compress_Piece(std::string_view before, std::string_view piece, std::string& out);

    // The name of the deflate in use, for the benchmark's report.
    static const char* Library();

  private:
    struct State;
    std::unique_ptr<State> State_;
};

// The CRC-32 of a zip entry, continued over size more bytes (start with 0).
std::uint32_t Crc32(std::uint32_t crc, const char* data, std::size_t size);

}  // namespace converter
