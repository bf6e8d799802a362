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

}  // namespace

#ifdef TOOLS_ISAL

struct Deflate_Stream::State {
    isal_zstream Stream{};
    std::vector<std::uint8_t> Level_Buffer = std::vector<std::uint8_t>(ISAL_DEF_LVL1_DEFAULT);
};

Deflate_Stream::Deflate_Stream() : State_(std::make_unique<State>()) {
    Reset();
}

Deflate_Stream::~Deflate_Stream() = default;

void Deflate_Stream::Reset() {
    isal_deflate_init(&State_->Stream);
    State_->Stream.level = 1;
    State_->Stream.level_buf = State_->Level_Buffer.data();
    State_->Stream.level_buf_size = static_cast<std::uint32_t>(State_->Level_Buffer.size());
}

void Deflate_Stream::Compress(const char* data, std::size_t size, bool last, std::string& out) {
    isal_zstream& stream = State_->Stream;
    stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(data));
    stream.avail_in = static_cast<std::uint32_t>(size);
    stream.end_of_stream = last ? 1 : 0;
    stream.flush = NO_FLUSH;
    do {
        const std::size_t before = out.size();
        out.resize(before + Out_Step);
        stream.next_out = reinterpret_cast<std::uint8_t*>(out.data() + before);
        stream.avail_out = static_cast<std::uint32_t>(Out_Step);
        if (isal_deflate(&stream) != COMP_OK) {
            throw text::Problem_Error({"MSG_Deflate_Failed", {}});
        }
        out.resize(before + Out_Step - stream.avail_out);
    } while (stream.avail_in > 0 || stream.avail_out == 0 ||
             (last && stream.internal_state.state != ZSTATE_END));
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
    bool Started = false;
};

Deflate_Stream::Deflate_Stream() : State_(std::make_unique<State>()) {
    if (deflateInit2(&State_->Stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw text::Problem_Error({"MSG_Deflate_Not_Made", {}});
    }
    State_->Started = true;
}

Deflate_Stream::~Deflate_Stream() {
    if (State_->Started) {
        deflateEnd(&State_->Stream);
    }
}

void Deflate_Stream::Reset() {
    deflateReset(&State_->Stream);
}

void Deflate_Stream::Compress(const char* data, std::size_t size, bool last, std::string& out) {
    z_stream& stream = State_->Stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    do {
        const std::size_t before = out.size();
        out.resize(before + Out_Step);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        stream.avail_out = static_cast<uInt>(Out_Step);
        status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) {
            throw text::Problem_Error({"MSG_Deflate_Failed", {}});
        }
        out.resize(before + Out_Step - stream.avail_out);
    } while (stream.avail_in > 0 || stream.avail_out == 0 || (last && status != Z_STREAM_END));
}

const char* Deflate_Stream::Library() {
    return "zlib level 1";
}

std::uint32_t Crc32(std::uint32_t crc, const char* data, std::size_t size) {
    // zlib takes at most 4 GB at once.
    while (size > 0) {
        const auto step = static_cast<uInt>(std::min<std::size_t>(size, 1U << 30));
        crc = static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(data), step));
        data += step;
        size -= step;
    }
    return crc;
}

#endif

}  // namespace converter
