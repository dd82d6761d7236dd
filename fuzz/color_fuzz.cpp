// ColorFromText on arbitrary texts: it gives the table value of a colour name or
// the integer the number rule reads, and otherwise raises EConvertError naming
// the text; every colour it gives comes back unchanged through ColorToText.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "core/base/cp932.h"
#include "core/base/errors.h"
#include "core/settings/settings.h"
#include "reference.h"

namespace {

using sorinda::ColorFromText;
using sorinda::ColorToText;
using sorinda::EConvertError;
using sorinda::TColor;
using sorinda::fuzz::Check;
using sorinda::fuzz::npos;
using sorinda::fuzz::NumberRule;

std::optional<TColor> NamedColor(std::string_view text)
{
    for (const sorinda::ColorName& row : sorinda::ColorNameTable)
        if (sorinda::fuzz::SameNameIgnoringCase(row.name, text)) return row.value;
    return std::nullopt;
}

// Holds only for "0x" and exactly eight upper-case digits, so "0x000000FF" matches 255 but "0xff"
// matches nothing. Testing the digits first means stoul cannot throw, and eight of them fit 32
// bits. Both sides are compared as unsigned, so a colour with the top bit set is matched by its
// bit pattern.
bool IsHexForm(std::string_view text, TColor color)
{
    if (text.size() != 10 || !text.starts_with("0x")) return false;
    if (text.substr(2).find_first_not_of("0123456789ABCDEF") != npos) return false;
    return static_cast<std::uint32_t>(std::stoul(std::string(text.substr(2)), nullptr, 16)) ==
           static_cast<std::uint32_t>(color);
}

void CheckWritten(TColor color)
{
    const std::string text = ColorToText(color);
    const std::optional<TColor> named = NamedColor(text);
    if (named) {
        Check(*named == color, "a written name stands for the colour");
    } else {
        Check(IsHexForm(text, color), "a colour without a name is written as 0x and 8 digits");
    }
    // Stricter than the lookup above, which ignores case: the spelling must be the table's own.
    // Two rows sharing a value under different names would fail here.
    for (const sorinda::ColorName& row : sorinda::ColorNameTable)
        if (row.value == color) Check(text == row.name, "a named colour is written by its name");
    Check(ColorFromText(text) == color, "a written colour reads back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<TColor> named = NamedColor(text);
    // A name wins over the number rule. An empty result means ColorFromText has to throw.
    const std::optional<TColor> expected = named ? named : NumberRule(text);
    try {
        const TColor color = ColorFromText(text);
        Check(expected.has_value() && color == *expected, "the colour of a name or number");
        CheckWritten(color);
    } catch (const EConvertError& error) {
        // Check aborts rather than throws, so a failure inside the try never lands here. Any other
        // exception type escapes and ends the run.
        Check(!expected, "only texts that are neither name nor number fail");
        Check(std::string_view(error.what()) ==
                  EConvertError::NotAnInteger(sorinda::DecodeCp932(text)).what(),
              "the error names the text");
    }
    // Few texts spell a colour, so the first four bytes also serve directly as one, which reaches
    // any 32-bit pattern. Copying avoids an unaligned read.
    if (size >= 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        CheckWritten(static_cast<TColor>(bits));
    }
    return 0;
}
