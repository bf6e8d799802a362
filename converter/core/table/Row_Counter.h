#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace converter {

// The decimal text of a row number that mostly goes up by one from the row before: the digits
// are counted up in place, which costs less than writing the number anew for every row.
class Row_Counter {
  public:
    std::string_view Text_Of(std::int64_t row) {
        if (row == Row_ + 1 && Row_ >= 0) {
            Count_Up();
        } else {
            const auto end = std::to_chars(Digits_, Digits_ + Size, row).ptr;
            Start_ = Size - static_cast<int>(end - Digits_);
            std::copy_backward(Digits_, end, Digits_ + Size);
        }
        Row_ = row;
        return {Digits_ + Start_, static_cast<std::size_t>(Size - Start_)};
    }

  private:
    static constexpr int Size = 20;  // the digits of any 64-bit number, right-aligned

    void Count_Up() {
        int at = Size - 1;
        while (at >= Start_ && Digits_[at] == '9') {
            Digits_[at--] = '0';
        }
        if (at < Start_) {
            Digits_[--Start_] = '1';
        } else {
            ++Digits_[at];
        }
    }

    char Digits_[Size] = {};
    int Start_ = Size;
    std::int64_t Row_ = -1;
};

}  // namespace converter
