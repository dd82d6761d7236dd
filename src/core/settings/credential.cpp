#include "core/settings/credential.h"

#include <sodium.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/base/cp932.h"
#include "core/base/errors.h"

namespace sorinda {

namespace {

// Argon2id at the library's interactive cost: 2 passes over 64 MiB, about
// 0.15 s per check here.
constexpr unsigned long long HashOpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr std::size_t HashMemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

// The most one check may cost: it runs on the user-interface thread and must
// answer within a second. Its time grows with memory × passes, most of it spent
// filling the memory: here 128 MiB × 4 passes take about 0.47 s, 64 MiB × 8
// about 0.33 s. The bounds are twice the memory we write, eight times the
// passes and four times their product, and take other tools' usual choices (3
// passes over 64 MiB, 4 lanes). libsodium verifies several lanes by filling
// them one after the other, each adding a few blocks' work: 64 cost next to
// nothing more.
constexpr std::uint32_t MaxMemoryKiB = 131072;
constexpr std::uint32_t MaxPasses = 16;
constexpr std::uint64_t MaxMemoryTimesPasses = 524288;
constexpr std::uint32_t MaxLanes = 64;

void InitSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw Exception("暗号ライブラリを初期化できません");
}

bool SkipLiteral(std::string_view& s, std::string_view literal)
{
    if (!s.starts_with(literal)) return false;
    s.remove_prefix(literal.size());
    return true;
}

// Reads a decimal number as libsodium's decoder does (digits, no sign, no
// leading zero); false when there is none or it is above `max`.
bool ReadNumberUpTo(std::string_view& s, std::uint32_t max, std::uint32_t& number)
{
    std::size_t n = 0;
    std::uint64_t value = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(s[n] - '0');
        if (value > max) return false;
        ++n;
    }
    if (n == 0 || (s[0] == '0' && n > 1)) return false;
    s.remove_prefix(n);
    number = static_cast<std::uint32_t>(value);
    return true;
}

// The functions that libsodium supports, by the prefix of their strings
// (the version is part of the grammar: libsodium takes only 19).
struct Function {
    std::string_view prefix;
    int (*verify)(const char*, const char*, unsigned long long);
    int (*needsRehash)(const char*, unsigned long long, std::size_t);
};

constexpr Function Functions[] = {
    {"$argon2id$v=19$m=", crypto_pwhash_argon2id_str_verify,
     crypto_pwhash_argon2id_str_needs_rehash},
    {"$argon2i$v=19$m=", crypto_pwhash_argon2i_str_verify, crypto_pwhash_argon2i_str_needs_rehash},
};

// The function a credential names, when its costs are within the bounds;
// whether the rest decodes is libsodium's to say. A NUL would end the text
// libsodium reads before the credential ends.
const Function* BoundedFunction(const std::string& credential)
{
    if (credential.find('\0') != std::string::npos) return nullptr;
    for (const Function& function : Functions) {
        std::string_view s = credential;
        if (!SkipLiteral(s, function.prefix)) continue;
        std::uint32_t memoryKiB = 0;
        std::uint32_t passes = 0;
        std::uint32_t lanes = 0;
        const bool bounded = ReadNumberUpTo(s, MaxMemoryKiB, memoryKiB) && SkipLiteral(s, ",t=") &&
                             ReadNumberUpTo(s, MaxPasses, passes) && SkipLiteral(s, ",p=") &&
                             ReadNumberUpTo(s, MaxLanes, lanes) && s.starts_with('$') &&
                             std::uint64_t{memoryKiB} * passes <= MaxMemoryTimesPasses;
        return bounded ? &function : nullptr;
    }
    return nullptr;
}

enum class Check { Match, Mismatch, Undecodable };

// libsodium's verifier decodes a string of any length, and its result tells
// the cases apart only through errno: a string that decodes but does not match
// sets EINVAL, one that does not decode leaves errno alone.
Check Verify(const Function& function, const std::string& credential, const std::string& bytes)
{
    InitSodium();
    errno = 0;
    if (function.verify(credential.c_str(), bytes.data(), bytes.size()) == 0) return Check::Match;
    return errno == EINVAL ? Check::Mismatch : Check::Undecodable;
}

// Whether libsodium decodes the credential. Its decoder alone, without hashing,
// is reachable through needs_rehash, which refuses strings of
// crypto_pwhash_STRBYTES characters or more; those are decoded by verifying.
bool IsHashForm(const std::string& credential)
{
    const Function* function = BoundedFunction(credential);
    if (!function) return false;
    InitSodium();
    if (credential.size() < crypto_pwhash_STRBYTES)
        return function->needsRehash(credential.c_str(), HashOpsLimit, HashMemLimit) != -1;
    return Verify(*function, credential, std::string()) != Check::Undecodable;
}

std::string HashForm(const std::string& passwordBytes)
{
    InitSodium();
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, passwordBytes.data(), passwordBytes.size(), HashOpsLimit,
                                   HashMemLimit) != 0)
        throw Exception("メモリが不足しています");
    return out;
}

void Replace(std::string& credential, std::string hashForm)
{
    WipePassword(credential.data(), credential.size());
    credential = std::move(hashForm);
}

}  // namespace

void WipePassword(void* data, std::size_t size) { sodium_memzero(data, size); }

PasswordWiper::~PasswordWiper() { WipePassword(text_.data(), text_.size()); }

bool VerifyKanriPass(const std::string& credential, const std::string& enteredUtf8)
{
    std::string bytes;
    const PasswordWiper wipe(bytes);
    if (!EncodeCp932(enteredUtf8, bytes)) return false;
    if (const Function* function = BoundedFunction(credential)) {
        const Check check = Verify(*function, credential, bytes);
        if (check != Check::Undecodable) return check == Check::Match;
    }
    return bytes.size() == credential.size() &&
           sodium_memcmp(bytes.data(), credential.data(), bytes.size()) == 0;
}

void SetKanriPass(std::string& credential, const std::string& newUtf8)
{
    std::string bytes;
    const PasswordWiper wipe(bytes);
    if (!EncodeCp932(newUtf8, bytes))
        throw EConvertError("パスワードに使用できない文字が含まれています");
    Replace(credential, HashForm(bytes));
}

void SealKanriPass(std::string& credential)
{
    if (IsHashForm(credential)) return;
    std::string password = credential;
    const PasswordWiper wipe(password);
    Replace(credential, HashForm(password));
}

bool CanHoldKanriPass(std::string_view utf8)
{
    std::string bytes;
    const PasswordWiper wipe(bytes);
    return EncodeCp932(utf8, bytes);
}

}  // namespace sorinda
