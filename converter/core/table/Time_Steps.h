#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace converter {

// The seconds of the table's rows from the recording's frequency: row r (from 1) is at
// (r - 1) / frequency, rounded to as many decimals as one step needs (tenths at 10 Hz,
// thousandths at 250 Hz, at most six).
class Time_Steps {
  public:
    static constexpr std::size_t Max_Size = 28;  // digits, separator, decimals

    explicit Time_Steps(std::int64_t frequency) : Frequency_(frequency < 1 ? 1 : frequency) {
        while (Scale_ < Frequency_ && Decimals_ < 6) {
            Scale_ *= 10;
            ++Decimals_;
        }
    }

    int Decimals() const { return Decimals_; }

    // The row's seconds times 10 to the power Decimals, rounded half up.
    std::int64_t Scaled(std::int64_t row) const {
        return ((row - 1) * Scale_ * 2 + Frequency_) / (2 * Frequency_);
    }
    double Seconds(std::int64_t row) const {
        return static_cast<double>(Scaled(row)) / static_cast<double>(Scale_);
    }

    // The row's seconds with Decimals digits after the separator; at most Max_Size characters.
    char* Write(char* out, std::int64_t row, char decimal_separator) const {
        const std::int64_t scaled = Scaled(row);
        out = std::to_chars(out, out + 20, scaled / Scale_).ptr;
        if (Decimals_ > 0) {
            *out++ = decimal_separator;
            std::int64_t fraction = scaled % Scale_;
            for (int i = Decimals_ - 1; i >= 0; --i) {
                out[i] = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            out += Decimals_;
        }
        return out;
    }

  private:
    std::int64_t Frequency_;
    std::int64_t Scale_ = 1;
    int Decimals_ = 0;
};

// The seconds of a span of frames (from the first, which is at 0) as the time column prints them,
// with a sign when negative.
inline std::string Span_Seconds_Text(std::int64_t frames, std::int64_t frequency, char separator) {
    const Time_Steps steps(frequency);
    char text[Time_Steps::Max_Size + 1];
    char* end = text;
    if (frames < 0) {
        *end++ = '-';
        frames = -frames;
    }
    end = steps.Write(end, frames + 1, separator);
    return std::string(text, end);
}

// Where a frame (from 0) stands: its seconds as the time column prints them, or its row's
// number without a frequency.
inline std::string Frame_Place_Text(std::int64_t frame, std::int64_t frequency, char separator) {
    return frequency > 0 ? Span_Seconds_Text(frame, frequency, separator)
                         : std::to_string(frame + 1);
}

}  // namespace converter
