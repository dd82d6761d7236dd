#include "core/base/cp932.h"

#include <iconv.h>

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
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of `in` as it can, appending to `out`, and leaves `in`
    // at the first byte it could not convert. Returns false on such a byte.
    bool Convert(std::string_view& in, std::string& out)
    {
        char buffer[4096];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            in.remove_prefix(in.size() - srcLeft);
            if (r == static_cast<std::size_t>(-1) && error != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t cd_;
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
    Converter converter("CP932", "UTF-8");
    std::string out;
    if (!converter.Convert(utf8, out)) return std::nullopt;
    return out;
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
