#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace converter {

// The decimal text of a row number that mostly goes up by one from the row before: the digits
// are counted up in place, which costs less than writing the number anew for every row.
class Row_Counter {
  public:
    // Bytes Write stores: the digits of any 64-bit number and blanks after them.
    static constexpr std::size_t Room = 24;

    std::string_view Text_Of(std::int64_t row) {
        Set(row);
        return {reinterpret_cast<const char*>(Words_), Length_};
    }
    // Stores Room bytes at out, the row's digits first and blanks after them, and gives the
    // position after the digits: a copy of fixed size costs less than one of the digits alone.
    char* Write(char* out, std::int64_t row) {
        Set(row);
        std::memcpy(out, Words_, Room);
        return out + Length_;
    }

  private:
    static constexpr std::size_t Words = Room / 8;
    static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

    void Set(std::int64_t row) {
        if (row == Row_ + 1 && Row_ >= 0) {
            Count_Up();
        } else {
            char digits[Room];
            std::memset(digits, ' ', Room);
            Length_ =
                static_cast<std::size_t>(std::to_chars(digits, digits + Room, row).ptr - digits);
            std::memcpy(Words_, digits, Room);
        }
        Row_ = row;
    }

    // The digits are kept as words, so that counting up stores and Write loads whole words:
    // a byte stored and read back within a wider load would stall the processor.
    void Count_Up() {
        const std::size_t last = Length_ - 1;
        const unsigned shift = 8 * (last % 8);
        std::uint64_t& word = Words_[last / 8];
        if (((word >> shift) & 0xFF) != '9') {
            word += std::uint64_t{1} << shift;
            return;
        }
        char digits[Room];
        std::memcpy(digits, Words_, Room);
        std::size_t at = Length_;
        while (at > 0 && digits[at - 1] == '9') {
            digits[--at] = '0';
        }
        if (at == 0) {  // 99 becomes 100
            std::memmove(digits + 1, digits, Length_++);
            digits[0] = '1';
        } else {
            ++digits[at - 1];
        }
        std::memcpy(Words_, digits, Room);
    }

    std::uint64_t Words_[Words] = {};  // the digits from the first on, then blanks
    std::size_t Length_ = 0;
    std::int64_t Row_ = -1;
};

}  // namespace converter
