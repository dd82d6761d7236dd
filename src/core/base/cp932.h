#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorinda {

// UTF-8 to the settings file's code page (Windows code page 932). Fails when a
// character has no CP932 form or the input is not valid UTF-8.
std::optional<std::string> EncodeCp932(std::string_view utf8);

// The same into `out`, for passwords: the conversion leaves no copy of the text
// behind, not even on failure, where `out` is wiped and emptied.
bool EncodeCp932(std::string_view utf8, std::string& out);

// CP932 to UTF-8. Never fails: every byte or byte pair that has no character
// becomes U+FFFD.
std::string DecodeCp932(std::string_view bytes);

// True for the first byte of a CP932 double-byte character.
bool IsCp932LeadByte(unsigned char byte);

}  // namespace sorinda
