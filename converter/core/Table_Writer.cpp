/*
 * Gathers a table's bytes in one large buffer and writes them to the file when less than the
 * margin is free. Callers must end with Close, which writes the last bytes and reports a failure.
 * The destructor only closes the file, so what is still buffered is dropped.
 */
#include "converter/core/Table_Writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/File_Error.h"

namespace converter {
namespace {

constexpr std::size_t Minimum_Buffer = std::size_t{1} << 20;

}  // namespace

Table_Writer::Table_Writer(std::string path, std::size_t margin)
    : Next(nullptr), Path_(std::move(path)), Margin_(margin) {
    File_ = std::fopen(Path_.c_str(), "wb");
    if (File_ == nullptr) {
        throw platform::Make_File_Error(Path_, errno);
    }
    // Our own buffer is the only one: no second copy inside the C library.
    std::setvbuf(File_, nullptr, _IONBF, 0);
    const std::size_t size = std::max(Minimum_Buffer, 4 * margin);
    Buffer_ = std::make_unique_for_overwrite<char[]>(size);
    Next = Buffer_.get();
    End_ = Buffer_.get() + size;
}

Table_Writer::~Table_Writer() {
    if (File_ != nullptr) {
        std::fclose(File_);
    }
}

void Table_Writer::Append(std::string_view text) {
    while (!text.empty()) {
        Ensure_Room();
        // Ensure_Room leaves at least Margin_ bytes free, so with a margin of 1 or more each pass
        // copies something and a text longer than the buffer goes out in parts.
        const std::size_t part = std::min(text.size(), static_cast<std::size_t>(End_ - Next));
        std::memcpy(Next, text.data(), part);
        Next += part;
        text.remove_prefix(part);
    }
}

void Table_Writer::Flush() {
    const auto size = static_cast<std::size_t>(Next - Buffer_.get());
    if (size > 0 && std::fwrite(Buffer_.get(), 1, size, File_) != size) {
        throw platform::Make_File_Error(Path_, errno);
    }
    Next = Buffer_.get();
}

void Table_Writer::Close() {
    Flush();
    std::FILE* file = File_;
    // Cleared first, so the destructor does not close the stream again if fclose fails.
    File_ = nullptr;
    if (std::fclose(file) != 0) {
        throw platform::Make_File_Error(Path_, errno);
    }
}

}  // namespace converter
