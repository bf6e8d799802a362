#pragma once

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
        return {Digits_, Length_};
    }
    // Stores Room bytes at out, the row's digits first and blanks after them, and gives the
    // position after the digits: a copy of fixed size costs less than one of the digits alone.
    char* Write(char* out, std::int64_t row) {
        Set(row);
        std::memcpy(out, Digits_, Room);
        return out + Length_;
    }

  private:
    void Set(std::int64_t row) {
        if (row == Row_ + 1 && Row_ >= 0) {
            Count_Up();
        } else {
            std::memset(Digits_, ' ', Room);
            Length_ =
                static_cast<std::size_t>(std::to_chars(Digits_, Digits_ + Room, row).ptr - Digits_);
        }
        Row_ = row;
    }

    void Count_Up() {
        std::size_t at = Length_;
        while (at > 0 && Digits_[at - 1] == '9') {
            Digits_[--at] = '0';
        }
        if (at == 0) {  // 99 becomes 100
            std::memmove(Digits_ + 1, Digits_, Length_++);
            Digits_[0] = '1';
        } else {
            ++Digits_[at - 1];
        }
    }

    char Digits_[Room] = {};  // the digits from the first on, then blanks
    std::size_t Length_ = 0;
    std::int64_t Row_ = -1;
};

}  // namespace converter
