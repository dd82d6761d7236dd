#include "core/settings/credential.h"

#include <sodium.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/base/cp932.h"
#include "core/base/errors.h"

namespace sorinda {

namespace {

// Argon2id at the library's interactive cost: 2 passes over 64 MiB, about
// 0.15 s per hash here.
constexpr HashCost InteractiveCost{crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
HashCost hashCost = InteractiveCost;

// The most one check may cost: it runs on the user-interface thread. Its time
// grows with memory × passes, most of it spent filling the memory. The bounds
// take libsodium's moderate preset (3 passes over 256 MiB, about 1.2 s here) and
// other tools' usual choices (3 passes over 64 MiB, 4 lanes), and keep out its
// sensitive one (1 GiB). libsodium verifies several lanes by filling them one
// after the other, each adding a few blocks' work: 64 cost next to nothing more.
constexpr std::uint32_t MaxMemoryKiB = 262144;
constexpr std::uint32_t MaxPasses = 16;
constexpr std::uint64_t MaxMemoryTimesPasses = 786432;
constexpr std::uint32_t MaxLanes = 64;

void InitSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw Exception("暗号ライブラリを初期化できません");
}

// The functions that libsodium supports, by the prefix of their strings
// (the version is part of the grammar: libsodium takes only 19).
struct Function {
    std::string_view prefix;
    int (*verify)(const char*, const char*, unsigned long long);
    int (*needsRehash)(const char*, unsigned long long, std::size_t);
};

constexpr Function Functions[] = {
    {"$argon2id$v=19$", crypto_pwhash_argon2id_str_verify, crypto_pwhash_argon2id_str_needs_rehash},
    {"$argon2i$v=19$", crypto_pwhash_argon2i_str_verify, crypto_pwhash_argon2i_str_needs_rehash},
};

// Whether libsodium decodes the string. Its decoder alone, without hashing, is
// reachable through needs_rehash, which refuses strings of
// crypto_pwhash_STRBYTES characters or more; those are decoded by verifying,
// which the caller keeps cheap.
bool Decodes(const Function& function, const std::string& s)
{
    if (s.size() < crypto_pwhash_STRBYTES)
        return function.needsRehash(s.c_str(), InteractiveCost.passes,
                                    InteractiveCost.memoryBytes) != -1;
    // A string that decodes but does not match sets EINVAL; one that does not
    // decode leaves errno alone.
    errno = 0;
    return function.verify(s.c_str(), "", 0) == 0 || errno == EINVAL;
}

// The cost fields of a decodable string, as libsodium's decoder reads them.
struct Costs {
    std::uint64_t memoryKiB = 0;
    std::uint64_t passes = 0;
    std::uint64_t lanes = 0;
};

std::uint64_t NumberAfter(std::string_view fields, std::string_view key)
{
    const std::size_t at = fields.find(key) + key.size();
    std::uint64_t value = 0;
    std::from_chars(fields.data() + at, fields.data() + fields.size(), value);
    return value;
}

// "$", 1 to 32 letters, digits or "-", "$" (see credential.h).
bool HasHashShape(std::string_view credential)
{
    constexpr std::string_view NameCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-";
    if (!credential.starts_with('$')) return false;
    const std::size_t nameEnd = credential.find_first_not_of(NameCharacters, 1);
    return nameEnd >= 2 && nameEnd <= 33 && credential[nameEnd] == '$';
}

// What a credential is to us.
struct Form {
    enum Kind { Plain, Hash, MatchesNothing } kind = Plain;
    const Function* function = nullptr;
};

// A text in the shape of a hash is a hash form when libsodium decodes it, judged
// without ever hashing at its costs: once its cost fields with the smallest salt
// and hash, once the rest with the smallest costs. The decoder checks the two
// parts independently. A NUL would end the text libsodium reads before the
// credential ends.
Form FormOf(const std::string& credential)
{
    if (!HasHashShape(credential)) return {};
    constexpr Form Unreadable{Form::MatchesNothing};
    if (credential.find('\0') != std::string::npos) return Unreadable;
    for (const Function& function : Functions) {
        if (!credential.starts_with(function.prefix)) continue;
        const std::size_t fieldsEnd = credential.find('$', function.prefix.size());
        if (fieldsEnd == std::string::npos) return Unreadable;
        const std::string_view fields =
            std::string_view(credential)
                .substr(function.prefix.size(), fieldsEnd - function.prefix.size());
        InitSodium();
        const std::string prefix(function.prefix);
        if (!Decodes(function,
                     prefix + std::string(fields) + "$AAAAAAAAAAA$AAAAAAAAAAAAAAAAAAAAAA") ||
            !Decodes(function, prefix + "m=8,t=1,p=1" + credential.substr(fieldsEnd)))
            return Unreadable;
        // Decoded: "m=M,t=T,p=P", each a number of at most ten digits.
        const Costs costs{NumberAfter(fields, "m="), NumberAfter(fields, ",t="),
                          NumberAfter(fields, ",p=")};
        const bool affordable = costs.memoryKiB <= MaxMemoryKiB && costs.passes <= MaxPasses &&
                                costs.lanes <= MaxLanes &&
                                costs.memoryKiB * costs.passes <= MaxMemoryTimesPasses;
        return {affordable ? Form::Hash : Form::MatchesNothing, &function};
    }
    return Unreadable;
}

// The bytes that typing a plain credential's text gives. CP932 has two codes
// for 398 characters (NEC's and IBM's rows, and a few symbols): typing one gives
// only one of them, so a password that a file holds in the other code could
// never be typed. Bytes that stand for no text are left as they are.
std::string TypedForm(const std::string& credential)
{
    std::string text = DecodeCp932(credential);
    const PasswordWiper wipe(text);
    std::string bytes;
    if (!EncodeCp932(text, bytes)) return credential;
    return bytes;
}

std::string HashForm(const std::string& passwordBytes)
{
    InitSodium();
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, passwordBytes.data(), passwordBytes.size(), hashCost.passes,
                                   hashCost.memoryBytes) != 0)
        throw Exception("メモリが不足しています");
    return out;
}

void Replace(std::string& credential, std::string hashForm)
{
    WipePassword(credential.data(), credential.size());
    credential = std::move(hashForm);
}

}  // namespace

HashCost SetHashCost(HashCost cost) { return std::exchange(hashCost, cost); }

void WipePassword(void* data, std::size_t size) { sodium_memzero(data, size); }

PasswordWiper::~PasswordWiper() { WipePassword(text_.data(), text_.size()); }

bool VerifyKanriPass(const std::string& credential, const std::string& enteredUtf8)
{
    std::string bytes;
    const PasswordWiper wipe(bytes);
    if (!EncodeCp932(enteredUtf8, bytes)) return false;
    const Form form = FormOf(credential);
    if (form.kind == Form::Hash)
        return form.function->verify(credential.c_str(), bytes.data(), bytes.size()) == 0;
    if (form.kind == Form::MatchesNothing) return false;
    std::string stored = TypedForm(credential);
    const PasswordWiper wipeStored(stored);
    return bytes.size() == stored.size() &&
           sodium_memcmp(bytes.data(), stored.data(), bytes.size()) == 0;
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
    if (FormOf(credential).kind != Form::Plain) return;
    std::string password = TypedForm(credential);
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
