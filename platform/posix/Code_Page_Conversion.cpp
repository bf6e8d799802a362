#include "platform/Code_Page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "text/Text.h"

namespace platform {
namespace {

// An iconv conversion, closed when it goes out of scope.
class Converter {
  public:
    Converter(const std::string& to, const std::string& from)
        : Handle_(::iconv_open(to.c_str(), from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (Valid()) {
            ::iconv_close(Handle_);
        }
    }
    bool Valid() const { return Handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of input; a sequence that cannot be converted gives replacement and the
    // conversion goes on after skip bytes of input.
    std::string Run(std::string_view input, std::string_view replacement, std::size_t skip) {
        std::string output;
        char buffer[4096];
        auto* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        while (in_left > 0) {
            char* out = buffer;
            std::size_t out_left = sizeof buffer;
            const std::size_t done = ::iconv(Handle_, &in, &in_left, &out, &out_left);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL: an unconvertible or cut sequence.
            output += replacement;
            const std::size_t step = std::min(skip, in_left);
            in += step;
            in_left -= step;
        }
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        ::iconv(Handle_, nullptr, nullptr, &out, &out_left);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        return output;
    }

  private:
    iconv_t Handle_;
};

std::string Iconv_Name(std::uint16_t code_page) {
    return "CP" + std::to_string(code_page);
}

}  // namespace

std::string Code_Page_To_UTF8(std::string_view bytes, std::uint16_t code_page) {
    Converter converter("UTF-8", Iconv_Name(code_page));
    if (!converter.Valid()) {
        return Display_Text(bytes, 1252);
    }
    return converter.Run(bytes, "\xEF\xBF\xBD", 1);
}

std::string UTF8_To_Code_Page(std::string_view text, std::uint16_t code_page) {
    Converter converter(Iconv_Name(code_page), "UTF-8");
    if (!converter.Valid()) {
        return std::string(text);
    }
    std::string output;
    // A character at a time, so each one the code page cannot hold gives one "?".
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = text::UTF8_Sequence_Length(text.substr(i));
        if (length == 1) {
            output += text[i];
        } else if (length > 1) {
            output += converter.Run(text.substr(i, length), "?", length);
        } else {
            output += '?';
        }
        i += std::max<std::size_t>(length, 1);
    }
    return output;
}

}  // namespace platform
