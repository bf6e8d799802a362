/*
 * Deflates each piece with a library stream that is reset first and primed with the tail of the
 * text before it, then appends the output to the caller's string. The State is kept between calls
 * for its memory alone: no history passes from one piece to the next except through before.
 * TOOLS_ISAL chooses at build time between two implementations of the same interface. A
 * Deflate_Stream serves one call at a time, as its calls share that State.
 */
#include "converter/core/workbook/Deflate.h"

#include <algorithm>
#include <vector>

#include "text/Problem.h"

#ifdef TOOLS_ISAL
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#else
#include <zlib.h>
#endif

namespace converter {
namespace {

constexpr std::size_t Out_Step = 256 * 1024;

// The dictionary is the end of what came before.
std::string_view Dictionary_Of(std::string_view before) {
    // A before of 100 KB gives its last 32 KB and one of 10 KB is taken whole; an empty one gives
    // an empty dictionary, which the callers skip.
    return before.substr(before.size() - std::min(before.size(), Deflate_Stream::Dictionary_Size));
}

}  // namespace

#ifdef TOOLS_ISAL

struct Deflate_Stream::State {
    isal_zstream Stream{};
    // Working memory that ISA-L expects from its caller at level 1, held here so that it is not
    // allocated again for each piece.
    std::vector<std::uint8_t> Level_Buffer = std::vector<std::uint8_t>(ISAL_DEF_LVL1_DEFAULT);
};

Deflate_Stream::Deflate_Stream() : State_(std::make_unique<State>()) {}

Deflate_Stream::~Deflate_Stream() = default;

void Deflate_Stream::Compress_Piece(std::string_view before, std::string_view piece,
                                    std::string& out) {
    isal_zstream& stream = State_->Stream;
    // The init puts the stream's fields back to their defaults, so level, buffer and flush have to
    // be set after it, for every piece.
    isal_deflate_init(&stream);
    stream.level = 1;
    stream.level_buf = State_->Level_Buffer.data();
    stream.level_buf_size = static_cast<std::uint32_t>(State_->Level_Buffer.size());
    stream.flush = SYNC_FLUSH;
    // Stays 0 for the last piece as well, since Final_Block is what ends the stream.
    stream.end_of_stream = 0;
    const std::string_view dictionary = Dictionary_Of(before);
    if (!dictionary.empty() &&
        isal_deflate_set_dict(&stream,
                              reinterpret_cast<std::uint8_t*>(const_cast<char*>(dictionary.data())),
                              static_cast<std::uint32_t>(dictionary.size())) != COMP_OK) {
        throw text::Problem_Error({"MSG_Deflate_Not_Made", {}});
    }
    stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(piece.data()));
    stream.avail_in = static_cast<std::uint32_t>(piece.size());
    // Output left over when the call returns means all of the piece is in it, flushed.
    do {
        const std::size_t at = out.size();
        // A piece of 4 MB gets 1 MB of room a round, one of 1 MB or less gets 256 KB; if that is
        // too little, another round follows.
        const std::size_t room = std::max(Out_Step, piece.size() / 4);
        out.resize(at + room);
        stream.next_out = reinterpret_cast<std::uint8_t*>(out.data() + at);
        stream.avail_out = static_cast<std::uint32_t>(room);
        if (isal_deflate(&stream) != COMP_OK) {
            throw text::Problem_Error({"MSG_Deflate_Failed", {}});
        }
        out.resize(at + room - stream.avail_out);
    } while (stream.avail_in > 0 || stream.avail_out == 0);
}

const char* Deflate_Stream::Library() {
    return "ISA-L level 1";
}

std::uint32_t Crc32(std::uint32_t crc, const char* data, std::size_t size) {
    return crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(data), size);
}

#else

struct Deflate_Stream::State {
    z_stream Stream{};
};

Deflate_Stream::Deflate_Stream() : State_(std::make_unique<State>()) {
    // Negative window bits ask zlib for raw deflate, without header or checksum; 15 bits are a 32
    // KB window, as large as Dictionary_Size.
    if (deflateInit2(&State_->Stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw text::Problem_Error({"MSG_Deflate_Not_Made", {}});
    }
}

Deflate_Stream::~Deflate_Stream() {
    deflateEnd(&State_->Stream);
}

void Deflate_Stream::Compress_Piece(std::string_view before, std::string_view piece,
                                    std::string& out) {
    z_stream& stream = State_->Stream;
    // Drops the previous piece's history; it has to come before the dictionary, which it would
    // drop too.
    deflateReset(&stream);
    const std::string_view dictionary = Dictionary_Of(before);
    if (!dictionary.empty() &&
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                             static_cast<uInt>(dictionary.size())) != Z_OK) {
        throw text::Problem_Error({"MSG_Deflate_Not_Made", {}});
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    stream.avail_in = static_cast<uInt>(piece.size());
    do {
        const std::size_t at = out.size();
        const std::size_t room = std::max(Out_Step, piece.size() / 4);
        out.resize(at + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + at);
        stream.avail_out = static_cast<uInt>(room);
        // Z_BUF_ERROR is let through: it only says that a round could make no progress, which does
        // not harm the stream.
        if (deflate(&stream, Z_SYNC_FLUSH) == Z_STREAM_ERROR) {
            throw text::Problem_Error({"MSG_Deflate_Failed", {}});
        }
        out.resize(at + room - stream.avail_out);
    } while (stream.avail_in > 0 || stream.avail_out == 0);
}

const char* Deflate_Stream::Library() {
    return "zlib level 1";
}

std::uint32_t Crc32(std::uint32_t crc, const char* data, std::size_t size) {
    // zlib takes at most 4 GB at once.
    while (size > 0) {
        // 2.5 GB goes in steps of 1, 1 and 0.5 GB, each continuing the CRC of the one before.
        const auto step = static_cast<uInt>(std::min<std::size_t>(size, 1U << 30));
        crc = static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(data), step));
        data += step;
        size -= step;
    }
    return crc;
}

#endif

}  // namespace converter
