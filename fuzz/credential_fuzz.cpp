// The administrator credential on texts from a settings file and passwords
// typed. libsodium itself is the reference: every text that its decoder takes
// as an Argon2 hash is a hash form (sealing keeps it, its own text never opens
// it; within the cost bounds it opens exactly when libsodium verifies the
// password, beyond them with nothing); every other text in the shape of a hash
// ("$", 1 to 32 letters, digits or "-", "$") is opened by nothing and kept by
// sealing; and any other text is a plain password that its own text opens,
// before and after sealing.
//
// Input: one byte n, then n bytes of typed password (UTF-8), then the credential.
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "core/base/cp932.h"
#include "core/settings/credential.h"

namespace {

using sorinda::fuzz::Check;

struct Function {
    std::string_view prefix;
    int (*verify)(const char*, const char*, unsigned long long);
    int (*needsRehash)(const char*, unsigned long long, std::size_t);
};

constexpr Function Functions[] = {
    {"$argon2id$", crypto_pwhash_argon2id_str_verify, crypto_pwhash_argon2id_str_needs_rehash},
    {"$argon2i$", crypto_pwhash_argon2i_str_verify, crypto_pwhash_argon2i_str_needs_rehash},
};

// The costs "m=M,t=T,p=P" of a string libsodium decodes.
struct Costs {
    std::uint64_t m = 0;
    std::uint64_t t = 0;
    std::uint64_t p = 0;
};

Costs CostsOf(const std::string& s)
{
    Costs costs;
    const std::size_t m = s.find("$m=");
    std::sscanf(s.c_str() + m, "$m=%lu,t=%lu,p=%lu", &costs.m, &costs.t, &costs.p);
    return costs;
}

// What libsodium says of the credential: decodes or not, when it can tell
// without hashing at great cost (strings of 128 characters or more are only
// decoded by verifying).
std::optional<bool> LibsodiumDecodes(const std::string& credential, const Function*& function)
{
    function = nullptr;
    if (credential.find('\0') != std::string::npos) return false;
    for (const Function& f : Functions)
        if (credential.starts_with(f.prefix)) function = &f;
    if (function == nullptr) return false;
    if (credential.size() < crypto_pwhash_STRBYTES)
        return function->needsRehash(credential.c_str(), 1, 8192) != -1;
    // Whole numbers: a field read only in part (t=4294967295 as t=42) would let a
    // verification at a cost of hours through.
    if (credential.find("$m=") == std::string::npos) return std::nullopt;
    const Costs costs = CostsOf(credential);
    if (costs.m > 1024 || costs.t > 1024 || costs.p > 1024 || costs.m * costs.t > 1024)
        return std::nullopt;
    errno = 0;
    return function->verify(credential.c_str(), "", 0) == 0 || errno == EINVAL;
}

// The shape of a hash (credential.h), written apart from the program's own
// check so that each checks the other.
bool HasHashShape(const std::string& s)
{
    std::size_t end = 1;
    while (end < s.size() && end <= 33 &&
           (std::isalnum(static_cast<unsigned char>(s[end])) != 0 || s[end] == '-'))
        ++end;
    return s.starts_with('$') && end >= 2 && end <= 33 && end < s.size() && s[end] == '$';
}

bool WithinBounds(const Costs& c)
{
    return c.m <= 262144 && c.t <= 16 && c.p <= 64 && c.m * c.t <= 786432;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Check(sodium_init() >= 0, "libsodium starts");
    sorinda::SetHashCost({1, 8192});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t n = std::min<std::size_t>(data[0], size - 1);
    const std::string typed(reinterpret_cast<const char*>(data + 1), n);
    const std::string credential(reinterpret_cast<const char*>(data + 1 + n), size - 1 - n);

    const Function* function = nullptr;
    const std::optional<bool> decodes = LibsodiumDecodes(credential, function);
    std::string sealed = credential;
    sorinda::SealKanriPass(sealed);
    if (!decodes) return 0;

    if (!*decodes && HasHashShape(credential)) {
        Check(sealed == credential, "sealing keeps a text in the shape of a hash");
        Check(!sorinda::VerifyKanriPass(credential, credential),
              "the text of an unreadable hash does not open it");
        Check(!sorinda::VerifyKanriPass(credential, typed), "nothing opens an unreadable hash");
        return 0;
    }
    if (!*decodes) {
        Check(sealed != credential && sealed.starts_with("$argon2id$v=19$m=8,t=1,p=1$"),
              "a plain credential is sealed into our hash form");
        const std::string text = sorinda::DecodeCp932(credential);
        const bool typable = sorinda::EncodeCp932(text).has_value();
        Check(sorinda::VerifyKanriPass(credential, text) == typable,
              "a plain password opens with its own text");
        Check(sorinda::VerifyKanriPass(sealed, text) == typable,
              "a sealed password opens with its own text");
        if (sorinda::VerifyKanriPass(credential, typed))
            Check(sorinda::EncodeCp932(typed) == sorinda::EncodeCp932(text),
                  "a plain password opens only with a text written as its own");
        return 0;
    }

    Check(sealed == credential, "sealing keeps a hash form");
    const Costs costs = CostsOf(credential);
    if (!WithinBounds(costs)) {
        Check(!sorinda::VerifyKanriPass(credential, typed),
              "nothing opens a hash beyond the bounds");
        Check(!sorinda::VerifyKanriPass(credential, credential),
              "the text of a hash beyond the bounds does not open it");
        return 0;
    }
    // Verifying costs what the credential names: only cheap ones are tried.
    if (costs.m * costs.t > 1024) return 0;
    Check(!sorinda::VerifyKanriPass(credential, credential), "a hash's own text does not open it");
    const std::optional<std::string> bytes = sorinda::EncodeCp932(typed);
    const bool libsodiumVerifies =
        bytes && function->verify(credential.c_str(), bytes->data(), bytes->size()) == 0;
    Check(sorinda::VerifyKanriPass(credential, typed) == libsodiumVerifies,
          "a hash opens exactly when libsodium verifies the typed password");
    return 0;
}
