#include "core/base/cp932.h"

#include <iconv.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace sorinda {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter()
    {
        Scrub();
        iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of `in` as it can, appending to `out`, and leaves `in`
    // at the first byte it could not convert. Returns false on such a byte.
    bool Convert(std::string_view& in, std::string& out)
    {
        char buffer[4096];
        bool converted = true;
        while (converted && !in.empty()) {
            longest_ = std::max(longest_, in.size());
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            in.remove_prefix(in.size() - srcLeft);
            converted = r != static_cast<std::size_t>(-1) || error == E2BIG;
        }
        // The text may be a password.
        sodium_memzero(buffer, sizeof buffer);
        return converted;
    }

private:
    // iconv converts through UTF-32 in a buffer of its own, which iconv_close
    // frees as it is. Each call fills that buffer from its start, and glibc's
    // holds 8160 characters: one call over as many spaces as the longest text
    // given, up to 8192, overwrites all it held.
    void Scrub()
    {
        static constexpr std::array<char, 8192> Spaces = [] {
            std::array<char, 8192> spaces{};
            spaces.fill(' ');
            return spaces;
        }();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char out[Spaces.size()];
        char* src = const_cast<char*>(Spaces.data());
        std::size_t srcLeft = std::min(longest_, Spaces.size());
        char* dst = out;
        std::size_t dstLeft = sizeof out;
        iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
    }

    iconv_t cd_;
    std::size_t longest_ = 0;
};

bool IsCp932TrailByte(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

}  // namespace

bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::optional<std::string> EncodeCp932(std::string_view utf8)
{
    std::optional<std::string> out(std::in_place);
    if (!EncodeCp932(utf8, *out)) out.reset();
    return out;
}

bool EncodeCp932(std::string_view utf8, std::string& out)
{
    Converter converter("CP932", "UTF-8");
    // CP932 never takes more bytes than UTF-8, so `out` is never moved while it grows.
    out.reserve(out.size() + utf8.size());
    if (converter.Convert(utf8, out)) return true;
    sodium_memzero(out.data(), out.size());
    out.clear();
    return false;
}

std::string DecodeCp932(std::string_view bytes)
{
    Converter converter("UTF-8", "CP932");
    std::string out;
    while (!converter.Convert(bytes, out)) {
        // A lead byte with a byte of the trail range after it is one unmapped
        // character, not two.
        const bool pair = bytes.size() >= 2 &&
                          IsCp932LeadByte(static_cast<unsigned char>(bytes[0])) &&
                          IsCp932TrailByte(static_cast<unsigned char>(bytes[1]));
        bytes.remove_prefix(pair ? 2 : 1);
        out += "\xEF\xBF\xBD";
    }
    return out;
}

}  // namespace sorinda
