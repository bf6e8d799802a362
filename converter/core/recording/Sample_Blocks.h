#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "converter/core/conversion/Conversion_Refusal.h"
#include "platform/File_Error.h"

namespace converter {

// Positions the file at a byte offset that may exceed the range of long.
bool Seek_To(std::FILE* file, std::int64_t offset);

// Reads the samples from first_sample on in blocks and hands each to take(bytes, count, done):
// count samples of two bytes each, done the samples before the block. Fails naming path.
template <typename Take>
void Read_Sample_Blocks(std::FILE* recording, const std::string& path, std::int64_t first_sample,
                        std::int64_t sample_count, Take&& take) {
    constexpr std::int64_t Samples_Per_Read = 64 * 1024;
    if (sample_count <= 0) {
        Fail("MSG_Ends_Before_Samples", {path});
    }
    if (!Seek_To(recording, 2 * first_sample)) {
        Fail("MSG_Cannot_Read_Recording", {path, platform::System_Reason(errno)});
    }
    // A small recording gets a small buffer: zeroing 128 KB would cost more than converting it.
    std::vector<unsigned char> bytes(
        2 * static_cast<std::size_t>(std::min(sample_count, Samples_Per_Read)));
    std::int64_t done = 0;
    while (done < sample_count) {
        const auto wanted =
            static_cast<std::size_t>(std::min(sample_count - done, Samples_Per_Read));
        if (std::fread(bytes.data(), 2, wanted, recording) != wanted) {
            const int error_number = std::ferror(recording) ? errno : EIO;
            Fail("MSG_Cannot_Read_Recording", {path, platform::System_Reason(error_number)});
        }
        take(static_cast<const unsigned char*>(bytes.data()), wanted, done);
        done += static_cast<std::int64_t>(wanted);
    }
}

// A sample of the recording: signed 16 bits, low byte first.
inline std::int16_t Sample_At(const unsigned char* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace converter
