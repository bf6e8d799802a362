/*
 * Collects table text in one buffer and passes it to the file whenever fewer than the margin's
 * bytes are free. Close sends the remainder before it commits, so the committed table holds the
 * last buffer too.
 */
#include "converter/core/table/Table_Writer.h"

#include <algorithm>
#include <cstring>

namespace converter {
namespace {

constexpr std::size_t Block_Size = std::size_t{1} << 20;
constexpr std::size_t Heading_Room = 4096;  // the header block and the title rows

}  // namespace

Table_Writer::Table_Writer(std::string path, std::size_t margin, std::size_t expected_size)
    : Next(nullptr), File_(std::move(path)), Margin_(margin) {
    File_.Remove_Leftovers();
    // At least four margins, so that Limit() stays well inside the buffer even for a tiny table.
    const std::size_t size =
        std::max(std::min(Block_Size, Heading_Room + expected_size), 4 * margin);
    Buffer_ = std::make_unique_for_overwrite<char[]>(size);
    Next = Buffer_.get();
    End_ = Buffer_.get() + size;
}

void Table_Writer::Append(std::string_view text) {
    while (!text.empty()) {
        Ensure_Room();
        // A text longer than the free space is copied in several rounds, with a flush between
        // them.
        const std::size_t part = std::min(text.size(), static_cast<std::size_t>(End_ - Next));
        std::memcpy(Next, text.data(), part);
        Next += part;
        text.remove_prefix(part);
    }
}

void Table_Writer::Flush() {
    const auto size = static_cast<std::size_t>(Next - Buffer_.get());
    Next = Buffer_.get();
    File_.Write(std::string_view(Buffer_.get(), size));
}

void Table_Writer::Close() {
    Flush();
    File_.Commit();
}

}  // namespace converter
