// The CP932 codec on arbitrary bytes: what it reads comes back as it went in,
// but for the codes that name a character another code names too, which come
// back as a code of the same character (Python's codec is the reference for
// which codes those are); a text read from a file writes and reads back
// unchanged; and a plain password held in any of those codes is still opened by
// its own text, before and after it is sealed.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "core/base/cp932.h"
#include "core/settings/credential.h"
#include "cp932_twins.h"

namespace {

using sorinda::fuzz::Check;

// The code a double-byte character is known by: the same for every code of one
// character.
std::uint16_t CharacterKey(std::uint16_t code)
{
    for (const sorinda::fuzz::Cp932Twin& twin : sorinda::fuzz::Cp932Twins)
        if (twin.code == code) return twin.writtenAs;
    return code;
}

bool IsSingleByte(unsigned char byte) { return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF); }

// Whether `written` holds the characters of `read`, code by code, each in the
// same code or another of its character.
bool SameCharacters(std::string_view read, std::string_view written)
{
    std::size_t r = 0;
    std::size_t w = 0;
    while (r < read.size() && w < written.size()) {
        const auto a = static_cast<unsigned char>(read[r]);
        const auto b = static_cast<unsigned char>(written[w]);
        if (IsSingleByte(a) || IsSingleByte(b)) {
            if (a != b) return false;
            ++r;
            ++w;
            continue;
        }
        if (r + 1 >= read.size() || w + 1 >= written.size()) return false;
        const auto codeA =
            static_cast<std::uint16_t>(a << 8 | static_cast<unsigned char>(read[r + 1]));
        const auto codeB =
            static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(written[w + 1]));
        if (CharacterKey(codeA) != CharacterKey(codeB)) return false;
        r += 2;
        w += 2;
    }
    return r == read.size() && w == written.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Check(std::size(sorinda::fuzz::Cp932Twins) == 398, "the reference names 398 codes");
    sorinda::SetHashCost({1, 8192});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = sorinda::DecodeCp932(bytes);
    const std::optional<std::string> written = sorinda::EncodeCp932(text);
    if (text.find("\xEF\xBF\xBD") != std::string::npos) {
        Check(!written, "a text with a character CP932 has no code for is not written");
        return 0;
    }
    Check(written.has_value(), "every text read is written");
    Check(SameCharacters(bytes, *written), "a text comes back in the codes of its characters");
    Check(sorinda::DecodeCp932(*written) == text, "a written text reads back unchanged");
    Check(sorinda::EncodeCp932(text) == written, "a text is always written the same way");

    // A plain password in the file's codes, whichever of a character's codes they
    // are, is opened by its text, and by nothing that reads otherwise. A text that
    // begins with "$" may have the shape of a hash, which no text opens.
    if (size > 64 || bytes.starts_with('$')) return 0;
    std::string credential = bytes;
    Check(sorinda::VerifyKanriPass(credential, text), "a plain password opens with its text");
    Check(!sorinda::VerifyKanriPass(credential, text + "x"), "a longer text does not open it");
    sorinda::SealKanriPass(credential);
    Check(sorinda::VerifyKanriPass(credential, text), "a sealed password opens with its text");
    return 0;
}
