#include "core/settings/credential.h"

#include <sodium.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/base/cp932.h"
#include "core/base/errors.h"

namespace sorinda {

namespace {

// Argon2id at the library's interactive cost: 2 passes over 64 MiB, about
// 0.07 s per check on current hardware.
constexpr unsigned long long HashOpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr std::size_t HashMemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
// The library's string form always has a 16-byte salt and a 32-byte hash, in
// unpadded base64; any other length is a cut or foreign string.
constexpr std::size_t SaltChars = 22;
constexpr std::size_t HashChars = 43;

void InitSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw Exception("暗号ライブラリを初期化できません");
}

// Moves past a decimal number without sign or leading zero that fits 32 bits.
bool SkipNumber(std::string_view& s)
{
    std::size_t n = 0;
    std::uint64_t value = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(s[n] - '0');
        if (value > UINT32_MAX) return false;
        ++n;
    }
    if (n == 0 || (s[0] == '0' && n > 1)) return false;
    s.remove_prefix(n);
    return true;
}

bool SkipLiteral(std::string_view& s, std::string_view literal)
{
    if (!s.starts_with(literal)) return false;
    s.remove_prefix(literal.size());
    return true;
}

bool IsBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Moves past a run of exactly `count` base64 characters.
bool SkipBase64(std::string_view& s, std::size_t count)
{
    std::size_t n = 0;
    while (n < s.size() && IsBase64Char(s[n])) ++n;
    if (n != count) return false;
    s.remove_prefix(n);
    return true;
}

// "$argon2id$v=19$m=<kib>,t=<passes>,p=<lanes>$<salt>$<hash>", which the
// library's decoder must accept as well.
bool IsHashForm(const std::string& credential)
{
    InitSodium();
    std::string_view s = credential;
    const bool shaped = SkipLiteral(s, "$argon2id$v=19$m=") && SkipNumber(s) &&
                        SkipLiteral(s, ",t=") && SkipNumber(s) && SkipLiteral(s, ",p=") &&
                        SkipNumber(s) && SkipLiteral(s, "$") && SkipBase64(s, SaltChars) &&
                        SkipLiteral(s, "$") && SkipBase64(s, HashChars) && s.empty();
    return shaped && crypto_pwhash_argon2id_str_needs_rehash(credential.c_str(), HashOpsLimit,
                                                             HashMemLimit) != -1;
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
    sodium_memzero(credential.data(), credential.size());
    credential = std::move(hashForm);
}

}  // namespace

PasswordWiper::~PasswordWiper() { sodium_memzero(text_.data(), text_.size()); }

bool VerifyKanriPass(const std::string& credential, const std::string& enteredUtf8)
{
    std::optional<std::string> encoded = EncodeCp932(enteredUtf8);
    if (!encoded) return false;
    std::string& bytes = *encoded;
    const PasswordWiper wipe(bytes);
    if (IsHashForm(credential))
        return crypto_pwhash_argon2id_str_verify(credential.c_str(), bytes.data(), bytes.size()) ==
               0;
    return bytes.size() == credential.size() &&
           sodium_memcmp(bytes.data(), credential.data(), bytes.size()) == 0;
}

void SetKanriPass(std::string& credential, const std::string& newUtf8)
{
    std::optional<std::string> encoded = EncodeCp932(newUtf8);
    if (!encoded) throw EConvertError("パスワードに使用できない文字が含まれています");
    const PasswordWiper wipe(*encoded);
    Replace(credential, HashForm(*encoded));
}

void SealKanriPass(std::string& credential)
{
    if (IsHashForm(credential)) return;
    std::string password = credential;
    const PasswordWiper wipe(password);
    Replace(credential, HashForm(password));
}

bool CanHoldKanriPass(const std::string& utf8)
{
    std::optional<std::string> encoded = EncodeCp932(utf8);
    if (!encoded) return false;
    const PasswordWiper wipe(*encoded);
    return true;
}

}  // namespace sorinda
