#include "core/settings/credential.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/errors.h"

namespace sorinda {
namespace {

// The hashes these tests make cost next to nothing (one pass over 8 KiB), but
// where a test measures the cost: every test of this program, the options
// command's included, hashes many times.
class CheapHashes : public testing::Environment {
    void SetUp() override { SetHashCost({1, 8192}); }
};
testing::Environment* const cheapHashes = testing::AddGlobalTestEnvironment(new CheapHashes);

// Sets the cost of the hashes made while it lives.
class ScopedHashCost {
public:
    explicit ScopedHashCost(HashCost cost) : previous_(SetHashCost(cost)) {}
    ~ScopedHashCost() { SetHashCost(previous_); }
    ScopedHashCost(const ScopedHashCost&) = delete;
    ScopedHashCost& operator=(const ScopedHashCost&) = delete;

private:
    HashCost previous_;
};

// What our hashes look like: Argon2id, version 19, at the cost of the tests,
// one lane, 16-byte salt (22 base64 characters) and 32-byte hash (43).
void ExpectOurHashForm(const std::string& credential, const std::string& costs = "m=8,t=1,p=1")
{
    const std::string prefix = "$argon2id$v=19$" + costs + "$";
    ASSERT_EQ(credential.size(), prefix.size() + 22 + 1 + 43) << credential;
    EXPECT_EQ(credential.substr(0, prefix.size()), prefix);
    EXPECT_EQ(credential[prefix.size() + 22], '$');
}

std::string HashOf(const std::string& password)
{
    std::string credential;
    SetKanriPass(credential, password);
    return credential;
}

enum class Argon2 { id, i };

std::string Base64(const std::vector<unsigned char>& bytes)
{
    const int variant = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    text.resize(text.find('\0'));
    return text;
}

// A PHC string over `password` (bytes as stored), built from libsodium's raw
// hash: a 16-byte salt and a hash of `hashBytes`, one lane.
std::string RawHashForm(Argon2 kind, const std::string& password, unsigned long long passes,
                        std::size_t memoryKiB, std::size_t hashBytes)
{
    EXPECT_GE(sodium_init(), 0);
    std::vector<unsigned char> salt(crypto_pwhash_SALTBYTES);
    randombytes_buf(salt.data(), salt.size());
    std::vector<unsigned char> hash(hashBytes);
    const int algorithm =
        kind == Argon2::id ? crypto_pwhash_ALG_ARGON2ID13 : crypto_pwhash_ALG_ARGON2I13;
    EXPECT_EQ(crypto_pwhash(hash.data(), hash.size(), password.data(), password.size(), salt.data(),
                            passes, memoryKiB * 1024, algorithm),
              0);
    return std::string(kind == Argon2::id ? "$argon2id" : "$argon2i") +
           "$v=19$m=" + std::to_string(memoryKiB) + ",t=" + std::to_string(passes) + ",p=1$" +
           Base64(salt) + "$" + Base64(hash);
}

// libsodium's own string form at its interactive cost.
std::string StrHashForm(Argon2 kind, const std::string& password)
{
    EXPECT_GE(sodium_init(), 0);
    char out[crypto_pwhash_STRBYTES] = {};
    const int made = kind == Argon2::id
                         ? crypto_pwhash_argon2id_str(out, password.data(), password.size(),
                                                      crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                      crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE)
                         : crypto_pwhash_argon2i_str(out, password.data(), password.size(),
                                                     crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                                     crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE);
    EXPECT_EQ(made, 0);
    return out;
}

// A hash form verifies its password and nothing else, and sealing keeps it.
void ExpectHashFormOf(const std::string& credential, const std::string& password)
{
    EXPECT_TRUE(VerifyKanriPass(credential, password));
    EXPECT_FALSE(VerifyKanriPass(credential, password + "x"));
    EXPECT_FALSE(VerifyKanriPass(credential, credential));
    std::string sealed = credential;
    SealKanriPass(sealed);
    EXPECT_EQ(sealed, credential);
}

// A text that matches no password, its own text and `password` included, and
// that sealing keeps.
void ExpectMatchesNothing(const std::string& credential, const std::string& password)
{
    SCOPED_TRACE(testing::PrintToString(credential));
    EXPECT_FALSE(VerifyKanriPass(credential, password));
    EXPECT_FALSE(VerifyKanriPass(credential, credential));
    EXPECT_FALSE(VerifyKanriPass(credential, ""));
    std::string sealed = credential;
    SealKanriPass(sealed);
    EXPECT_EQ(sealed, credential);
}

struct PlainCase {
    std::string stored;   // bytes as the file holds them (CP932)
    std::string entered;  // what the user types (UTF-8)
};

TEST(CredentialTest, PlainIsSealedAndStillVerifies)
{
    const std::vector<PlainCase> cases = {
        {"secret", "secret"},
        {"Pass Word 1", "Pass Word 1"},
        {"\x8a\xc7\x97\x9d\x8e\xd2", "管理者"},
        {"\x87\x40\xfb\xfc", "①髙"},
        // Characters CP932 has two codes for: typing them gives the other code
        // (0xFA5C, 0x81E0, 0x81CA), yet the password of the file still opens.
        {"pw\xed\x40", "pw纊"},
        {"\x87\x90", "≒"},
        {"\xee\xf9\xfa\x54", "￢￢"},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.entered);
        std::string credential = c.stored;
        EXPECT_TRUE(VerifyKanriPass(credential, c.entered));
        SealKanriPass(credential);
        ExpectOurHashForm(credential);
        EXPECT_TRUE(VerifyKanriPass(credential, c.entered));
        EXPECT_FALSE(VerifyKanriPass(credential, c.stored + "x"));
        EXPECT_FALSE(VerifyKanriPass(credential, credential));
    }
}

// The program's own cost: libsodium's interactive preset, 64 MiB and 2 passes.
TEST(CredentialTest, HashesAreMadeAtTheInteractiveCost)
{
    const ScopedHashCost interactive(
        {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE});
    std::string credential = "secret";
    SealKanriPass(credential);
    ExpectOurHashForm(credential, "m=65536,t=2,p=1");
    EXPECT_TRUE(VerifyKanriPass(credential, "secret"));
}

TEST(CredentialTest, SealLeavesHashFormAlone)
{
    std::string credential = HashOf("secret");
    const std::string before = credential;
    SealKanriPass(credential);
    EXPECT_EQ(credential, before);
    EXPECT_TRUE(VerifyKanriPass(credential, "secret"));
}

TEST(CredentialTest, EmptyPlainVerifiesOnlyEmpty)
{
    std::string credential;
    const std::vector<std::string> others = {" ", "\t", "0", "a", "　"};
    for (int sealed = 0; sealed < 2; ++sealed) {
        SCOPED_TRACE(sealed ? "sealed" : "plain");
        EXPECT_TRUE(VerifyKanriPass(credential, ""));
        for (const std::string& other : others)
            EXPECT_FALSE(VerifyKanriPass(credential, other)) << other;
        SealKanriPass(credential);
        ExpectOurHashForm(credential);
    }
}

TEST(CredentialTest, EachHashHasItsOwnSalt)
{
    std::string first;
    std::string second;
    SetKanriPass(first, "secret");
    SetKanriPass(second, "secret");
    ExpectOurHashForm(first);
    ExpectOurHashForm(second);
    EXPECT_NE(first.substr(0, first.rfind('$')), second.substr(0, second.rfind('$')));
    EXPECT_NE(first, second);
    EXPECT_TRUE(VerifyKanriPass(first, "secret"));
    EXPECT_TRUE(VerifyKanriPass(second, "secret"));
}

TEST(CredentialTest, SetReplacesAnyCredential)
{
    std::string credential = "old";
    SetKanriPass(credential, "new");
    EXPECT_TRUE(VerifyKanriPass(credential, "new"));
    EXPECT_FALSE(VerifyKanriPass(credential, "old"));
    SetKanriPass(credential, "");
    EXPECT_TRUE(VerifyKanriPass(credential, ""));
    EXPECT_FALSE(VerifyKanriPass(credential, "new"));
}

TEST(CredentialTest, NearMissesNeverVerify)
{
    const std::string password = "Secret9";
    const std::vector<std::string> nearMisses = {
        "secret9",   "SECRET9",   "SecreT9", "Secret9 ", " Secret9",
        "Secret9\t", "Secret9　", "Secret",  "Secret99", "Ｓecret9",
    };
    const std::string plain = password;
    const std::string hashed = HashOf(password);
    for (const std::string* credential : {&plain, &hashed}) {
        SCOPED_TRACE(*credential);
        EXPECT_TRUE(VerifyKanriPass(*credential, password));
        for (const std::string& entered : nearMisses)
            EXPECT_FALSE(VerifyKanriPass(*credential, entered)) << entered;
    }
}

// Strings that libsodium decodes are hash forms even when no password of ours
// made them: their literal text is not the password, and sealing keeps them.
TEST(CredentialTest, EveryStringLibsodiumDecodesIsAHashForm)
{
    const std::string real = HashOf("pw");
    const std::string tail = real.substr(real.find("$", 20));  // "$<salt>$<hash>"
    const std::vector<std::string> forms = {
        "$argon2i" + real.substr(9),
        // An 8-byte salt and a 16-byte hash, the shortest the decoder takes.
        "$argon2id$v=19$m=8,t=1,p=1" + tail.substr(0, 11) + "A" + tail.substr(23),
        real.substr(0, real.rfind('$') + 22) + "A",
        RawHashForm(Argon2::id, "pw", 1, 8, 64),
        RawHashForm(Argon2::i, "pw", 3, 8, 64),
        RawHashForm(Argon2::id, "pw", 1, 8, 1024),
    };
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        EXPECT_FALSE(VerifyKanriPass(form, form));
        std::string credential = form;
        SealKanriPass(credential);
        EXPECT_EQ(credential, form);
    }
}

TEST(CredentialTest, ForeignHashFormsVerifyTheirPassword)
{
    struct Case {
        std::string credential;
        std::string password;  // UTF-8; hashed over its CP932 bytes
    };
    const std::string kanri = "\x8a\xc7\x97\x9d\x8e\xd2";  // 管理者 in CP932
    const std::vector<Case> cases = {
        {RawHashForm(Argon2::id, "secret", 1, 4096, 64), "secret"},
        {RawHashForm(Argon2::id, kanri, 2, 8, 64), "管理者"},
        {RawHashForm(Argon2::id, "secret", 2, 8, 16), "secret"},
        {RawHashForm(Argon2::i, "secret", 3, 4096, 64), "secret"},
        {RawHashForm(Argon2::i, kanri, 3, 8, 32), "管理者"},
        {StrHashForm(Argon2::i, "secret"), "secret"},
        {StrHashForm(Argon2::id, kanri), "管理者"},
        // Three lanes, from libsodium's own test vectors.
        {"$argon2id$v=19$m=4096,t=1,p=3$PkEgcHJldHR5IGxvbmcgc2FsdA$"
         "HUqx5Z1b/ZypnUrvvJ5UC2Q+T6Q1WwASK/Kr9dRbGA0",
         "K3S=KyH#)36_?]LxeR8QNKw6X=gFbxai$C%29V*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.credential);
        ExpectHashFormOf(c.credential, c.password);
    }
}

// The fields of a PHC string: "$function$version$costs$salt$hash".
struct Phc {
    std::string function;
    std::string version;
    std::string costs;
    std::string salt;
    std::string hash;
};

Phc FieldsOf(const std::string& s)
{
    std::vector<std::string> fields;
    std::size_t start = 1;
    for (std::size_t end; (end = s.find('$', start)) != std::string::npos; start = end + 1)
        fields.push_back(s.substr(start, end - start));
    fields.push_back(s.substr(start));
    EXPECT_EQ(fields.size(), 5u) << s;
    fields.resize(5);
    return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

constexpr std::string Phc::*PhcFields[] = {&Phc::function, &Phc::version, &Phc::costs, &Phc::salt,
                                           &Phc::hash};

std::string TextOf(const Phc& p)
{
    std::string s;
    for (std::string Phc::*field : PhcFields) s += "$" + p.*field;
    return s;
}

// The string with one field replaced.
std::string With(Phc p, std::string Phc::*field, std::string value)
{
    p.*field = std::move(value);
    return TextOf(p);
}

// The string without one field and its "$".
std::string Without(const Phc& p, std::string Phc::*left)
{
    std::string s;
    for (std::string Phc::*field : PhcFields)
        if (field != left) s += "$" + p.*field;
    return s;
}

// The first `bytes` bytes of a base64 field, encoded again.
std::string Shortened(const std::string& field, std::size_t bytes)
{
    std::vector<unsigned char> decoded(field.size());
    std::size_t length = 0;
    EXPECT_EQ(
        sodium_base642bin(decoded.data(), decoded.size(), field.c_str(), field.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING),
        0);
    EXPECT_GE(length, bytes);
    decoded.resize(bytes);
    return Base64(decoded);
}

std::string Padded(std::string field)
{
    while (field.size() % 4 != 0) field += '=';
    return field;
}

std::string UpperCase(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The genuine hashes the malformed forms are made from, each of "pw".
enum class Genuine { Ours, ForeignArgon2id, ForeignArgon2i };

std::string NameOf(Genuine genuine)
{
    switch (genuine) {
        case Genuine::Ours:
            return "Ours";
        case Genuine::ForeignArgon2id:
            return "ForeignArgon2id";
        case Genuine::ForeignArgon2i:
            return "ForeignArgon2i";
    }
    return {};
}

void PrintTo(Genuine genuine, std::ostream* out) { *out << NameOf(genuine); }

std::string GenuineHash(Genuine genuine)
{
    switch (genuine) {
        case Genuine::Ours:
            return HashOf("pw");
        case Genuine::ForeignArgon2id:
            return RawHashForm(Argon2::id, "pw", 1, 8, 64);
        case Genuine::ForeignArgon2i:
            return RawHashForm(Argon2::i, "pw", 3, 8, 64);
    }
    return {};
}

struct Malformation {
    const char* name;
    std::string (*make)(Phc);
};

void PrintTo(const Malformation& malformation, std::ostream* out) { *out << malformation.name; }

const Malformation Malformations[] = {
    // The function.
    {"Argon2d", [](Phc p) { return With(p, &Phc::function, "argon2d"); }},
    {"Argon2x", [](Phc p) { return With(p, &Phc::function, "argon2x"); }},
    {"Argon2WithoutVariant", [](Phc p) { return With(p, &Phc::function, "argon2"); }},
    {"UpperCaseFunction", [](Phc p) { return With(p, &Phc::function, UpperCase(p.function)); }},
    {"Pbkdf2Function", [](Phc p) { return With(p, &Phc::function, "pbkdf2-sha256"); }},
    // The version.
    {"Version16", [](Phc p) { return With(p, &Phc::version, "v=16"); }},
    {"Version20", [](Phc p) { return With(p, &Phc::version, "v=20"); }},
    {"UpperCaseVersion", [](Phc p) { return With(p, &Phc::version, UpperCase(p.version)); }},
    {"NoVersion", [](Phc p) { return Without(p, &Phc::version); }},
    // The costs.
    {"NoCosts", [](Phc p) { return Without(p, &Phc::costs); }},
    {"NoLanes", [](Phc p) { return With(p, &Phc::costs, p.costs.substr(0, p.costs.rfind(','))); }},
    {"CostsOutOfOrder", [](Phc p) { return With(p, &Phc::costs, "t=3,m=8,p=1"); }},
    {"UpperCaseCosts", [](Phc p) { return With(p, &Phc::costs, UpperCase(p.costs)); }},
    {"MemoryWithLeadingZero",
     [](Phc p) { return With(p, &Phc::costs, "m=0" + p.costs.substr(2)); }},
    {"MemoryWithPlusSign", [](Phc p) { return With(p, &Phc::costs, "m=+" + p.costs.substr(2)); }},
    {"MemoryZero", [](Phc p) { return With(p, &Phc::costs, "m=0,t=3,p=1"); }},
    {"MemoryBelow8KiB", [](Phc p) { return With(p, &Phc::costs, "m=7,t=3,p=1"); }},
    {"Memory2To32KiB", [](Phc p) { return With(p, &Phc::costs, "m=4294967296,t=3,p=1"); }},
    {"PassesZero", [](Phc p) { return With(p, &Phc::costs, "m=8,t=0,p=1"); }},
    {"Passes2To32", [](Phc p) { return With(p, &Phc::costs, "m=8,t=4294967296,p=1"); }},
    {"PassesOf20Digits",
     [](Phc p) { return With(p, &Phc::costs, "m=8,t=99999999999999999999,p=1"); }},
    {"LanesZero", [](Phc p) { return With(p, &Phc::costs, "m=8,t=3,p=0"); }},
    {"Lanes2To24", [](Phc p) { return With(p, &Phc::costs, "m=134217728,t=1,p=16777216"); }},
    {"LanesOfLessThan8KiB", [](Phc p) { return With(p, &Phc::costs, "m=4096,t=1,p=513"); }},
    // The salt.
    {"NoSalt", [](Phc p) { return Without(p, &Phc::salt); }},
    {"EmptySalt", [](Phc p) { return With(p, &Phc::salt, ""); }},
    {"SaltOf7Bytes", [](Phc p) { return With(p, &Phc::salt, Shortened(p.salt, 7)); }},
    {"PaddedSalt", [](Phc p) { return With(p, &Phc::salt, Padded(p.salt)); }},
    {"UrlSafeCharacterInSalt", [](Phc p) { return With(p, &Phc::salt, "_" + p.salt.substr(1)); }},
    // The hash.
    {"NoHash", [](Phc p) { return Without(p, &Phc::hash); }},
    {"EmptyHash", [](Phc p) { return With(p, &Phc::hash, ""); }},
    {"HashOf8Bytes", [](Phc p) { return With(p, &Phc::hash, Shortened(p.hash, 8)); }},
    {"HashOf15Bytes", [](Phc p) { return With(p, &Phc::hash, Shortened(p.hash, 15)); }},
    // What is left may still decode, as another length of hash: it matches nothing either way.
    {"HashWithoutItsLastCharacter",
     [](Phc p) { return With(p, &Phc::hash, p.hash.substr(0, p.hash.size() - 1)); }},
    {"HashWithoutItsLastTwoCharacters",
     [](Phc p) { return With(p, &Phc::hash, p.hash.substr(0, p.hash.size() - 2)); }},
    // 13 base64 characters leave 6 bits over, which no byte string encodes to.
    {"HashCutTo13Characters", [](Phc p) { return With(p, &Phc::hash, p.hash.substr(0, 13)); }},
    {"PaddedHash", [](Phc p) { return With(p, &Phc::hash, Padded(p.hash)); }},
    {"NonBase64CharacterInHash", [](Phc p) { return With(p, &Phc::hash, "!" + p.hash.substr(1)); }},
    {"UrlSafeCharacterInHash", [](Phc p) { return With(p, &Phc::hash, "-" + p.hash.substr(1)); }},
    // The separators and what follows.
    {"ColonBeforeHash", [](Phc p) { return Without(p, &Phc::hash) + ":" + p.hash; }},
    {"DoubleDollarBeforeHash", [](Phc p) { return With(p, &Phc::hash, "$" + p.hash); }},
    {"DollarAtTheEnd", [](Phc p) { return TextOf(p) + "$"; }},
    {"ExtraFieldAtTheEnd", [](Phc p) { return TextOf(p) + "$x"; }},
    {"BlankAtTheEnd", [](Phc p) { return TextOf(p) + " "; }},
    {"LineFeedAtTheEnd", [](Phc p) { return TextOf(p) + "\n"; }},
    {"NulAtTheEnd", [](Phc p) { return TextOf(p) + std::string(1, '\0'); }},
    {"NulAndTextAtTheEnd", [](Phc p) { return TextOf(p) + std::string(1, '\0') + "x"; }},
};

// A text in the shape of a hash that is not one libsodium reads is no password:
// neither its own text nor the password of the hash it was made from opens it,
// and sealing keeps it, so a save never turns a readable text into the password.
class MalformedHashForm : public testing::TestWithParam<std::tuple<Genuine, Malformation>> {};

TEST_P(MalformedHashForm, MatchesNothingAndIsKept)
{
    const auto& [genuine, malformation] = GetParam();
    const std::string real = GenuineHash(genuine);
    ASSERT_TRUE(VerifyKanriPass(real, "pw")) << real;
    const std::string form = malformation.make(FieldsOf(real));
    ASSERT_NE(form, real);
    ExpectMatchesNothing(form, "pw");
}

INSTANTIATE_TEST_SUITE_P(, MalformedHashForm,
                         testing::Combine(testing::Values(Genuine::Ours, Genuine::ForeignArgon2id,
                                                          Genuine::ForeignArgon2i),
                                          testing::ValuesIn(Malformations)),
                         [](const testing::TestParamInfo<MalformedHashForm::ParamType>& info) {
                             return NameOf(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

struct NamedText {
    const char* name;
    std::string text;
};

void PrintTo(const NamedText& named, std::ostream* out) { *out << named.name; }

std::string TestName(const testing::TestParamInfo<NamedText>& info) { return info.param.name; }

// Hashes of functions we do not support, and texts at the edges of the shape.
class UnsupportedHashForm : public testing::TestWithParam<NamedText> {};

TEST_P(UnsupportedHashForm, MatchesNothingAndIsKept)
{
    ExpectMatchesNothing(GetParam().text, "pw");
}

// The crypt(3) hashes are of "pw".
INSTANTIATE_TEST_SUITE_P(
    , UnsupportedHashForm,
    testing::Values(
        NamedText{"Pbkdf2Sha256",
                  "$pbkdf2-sha256$i=29000$N2bs/f9/b63VmrPA$"
                  "pHlykyfVLkn21pJnTaaQtIsrPOSpPdT6DU/UzOXQmxE"},
        NamedText{"Scrypt",
                  "$scrypt$ln=16,r=8,p=1$aM15713r3Xsvxbi31lqr1Q$"
                  "nFNh2CVHVjNldFVKDHDlm4CbdRSCdEBsjjJxD+iCs5E"},
        NamedText{"Md5Crypt", "$1$fHc9oir5$sA3LbmPtpnzU2n1hFn8g/."},
        NamedText{"Sha256Crypt", "$5$P66KlNLKjoQkVcNB$kayyWMBBMqIYMi6r3L7CJ7Wf2NrPaXxCvFIiBVTrH72"},
        NamedText{"Sha512Crypt",
                  "$6$RY2gzITOc9pL/bez$oOWXUNo.sH40xB.3FUSTkN5LXo4/SHtMREPyhFA4ey8ozz5/"
                  "QR18hUPuRNElmx.KP44M7V6qA7nbymuomP/90/"},
        NamedText{"Bcrypt", "$2b$04$V07ttqh4alDlq2Xc2Is1Cec/0161RRvm7OmGIy8RHRXfzETobgd3u"},
        NamedText{"Argon2idAlone", "$argon2id$"},
        NamedText{"Argon2idAndVersion", "$argon2id$v=19$"}, NamedText{"NameOf1Letter", "$y$"},
        NamedText{"NameOf32Letters", "$" + std::string(32, 'z') + "$"},
        NamedText{"NameOfDigitsAndHyphen", "$0-9$x"}, NamedText{"NameOfHyphen", "$-$"},
        NamedText{"MixedCaseName", "$Ab-9$ecret"}),
    TestName);

struct PlainText {
    const char* name;
    std::string stored;   // bytes as the file holds them (CP932)
    std::string entered;  // what the user types (UTF-8)
};

void PrintTo(const PlainText& plain, std::ostream* out) { *out << plain.name; }

// Texts that begin with "$" without the shape of a hash are passwords, as an
// older file may hold them.
class DollarPlainText : public testing::TestWithParam<PlainText> {};

TEST_P(DollarPlainText, VerifiesByteForByteAndIsSealed)
{
    const PlainText& c = GetParam();
    std::string credential = c.stored;
    EXPECT_TRUE(VerifyKanriPass(credential, c.entered));
    EXPECT_FALSE(VerifyKanriPass(credential, c.entered + "x"));
    EXPECT_FALSE(VerifyKanriPass(credential, c.entered.substr(1)));
    SealKanriPass(credential);
    ExpectOurHashForm(credential);
    EXPECT_TRUE(VerifyKanriPass(credential, c.entered));
    EXPECT_FALSE(VerifyKanriPass(credential, c.entered + "x"));
    EXPECT_FALSE(VerifyKanriPass(credential, credential));
}

INSTANTIATE_TEST_SUITE_P(
    , DollarPlainText,
    testing::Values(
        PlainText{"DollarAndWord", "$ecret", "$ecret"}, PlainText{"DollarAlone", "$", "$"},
        PlainText{"TwoDollars", "$$", "$$"}, PlainText{"ThreeDollars", "$$$", "$$$"},
        PlainText{"BlankInName", "$a b$c", "$a b$c"},
        PlainText{"BlankBeforeName", "$ pass$", "$ pass$"},
        PlainText{"TabInName", "$a\tb$", "$a\tb$"}, PlainText{"DotInName", "$a.b$", "$a.b$"},
        PlainText{"UnderscoreInName", "$a_b$", "$a_b$"}, PlainText{"PlusInName", "$a+b$", "$a+b$"},
        PlainText{"KanjiName", "$\x93\xfa\x96\x7b$", "$日本$"},
        PlainText{"HalfWidthKanaName", "$\xb1$", "$ｱ$"},
        PlainText{"NameOf33Letters", "$" + std::string(33, 'z') + "$",
                  "$" + std::string(33, 'z') + "$"},
        PlainText{"NoSecondDollar", "$argon2id", "$argon2id"}),
    [](const testing::TestParamInfo<PlainText>& info) { return std::string(info.param.name); });

// libsodium's moderate preset: 3 passes over 256 MiB.
std::string ModerateHashForm(const std::string& password)
{
    EXPECT_GE(sodium_init(), 0);
    char out[crypto_pwhash_STRBYTES] = {};
    EXPECT_EQ(crypto_pwhash_argon2id_str(out, password.data(), password.size(),
                                         crypto_pwhash_argon2id_OPSLIMIT_MODERATE,
                                         crypto_pwhash_argon2id_MEMLIMIT_MODERATE),
              0);
    return out;
}

// What one check may cost is bounded: m at most 256 MiB, t at most 16 passes,
// m × t at most 768 MiB (libsodium's moderate preset), p at most 64 lanes. A
// string within the bounds verifies its password. One beyond them that libsodium
// decodes is matched by no password, its own text included, and is answered
// without hashing (the t of 4294967295 would take hours).
TEST(CredentialTest, HashFormsBeyondTheBoundsMatchNothing)
{
    const std::string moderate = ModerateHashForm("pw");
    const std::string passes = RawHashForm(Argon2::i, "pw", 16, 8, 32);
    // Sixty-four lanes, made with the Argon2 reference implementation.
    const std::string lanes =
        "$argon2id$v=19$m=4096,t=1,p=64$c2l4dGVlbiBieXRlIHNsdA$"
        "Gq+HM4BJ2xO1mbA5KMVObKiRAvsB9ZkIEPKEjNzyNPA";
    EXPECT_EQ(moderate.rfind("$argon2id$v=19$m=262144,t=3,p=1$", 0), 0u) << moderate;
    EXPECT_TRUE(VerifyKanriPass(moderate, "pw"));
    EXPECT_FALSE(VerifyKanriPass(moderate, moderate));
    ExpectHashFormOf(passes, "pw");
    ExpectHashFormOf(lanes, "lanes64");
    auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::vector<std::string> beyond = {
        replaced(moderate, "m=262144,", "m=262145,"),
        replaced(moderate, "m=262144,t=3,", "m=196609,t=4,"),
        replaced(moderate, "m=262144,t=3,", "m=1048576,t=4,"),  // the sensitive preset
        replaced(passes, "t=16,", "t=17,"),
        replaced(lanes, "p=64$", "p=65$"),
        replaced(passes, "t=16,", "t=4294967295,"),
        replaced(moderate, "m=262144,", "m=4294967295,"),
        replaced(lanes, "m=4096,t=1,p=64$", "m=134217720,t=1,p=16777215$"),
    };
    for (const std::string& form : beyond) ExpectMatchesNothing(form, "pw");
    // Costs that libsodium does not decode: the text matches nothing either.
    const std::vector<std::string> undecodable = {
        replaced(passes, "t=16,", "t=4294967296,"),
        replaced(passes, "t=16,", "t=99999999999999999999,"),
        replaced(moderate, "m=262144,", "m=4294967296,"),
        replaced(lanes, "m=4096,t=1,p=64$", "m=134217728,t=1,p=16777216$"),
        replaced(lanes, "p=64$", "p=513$"),  // fewer than 8 KiB a lane
        replaced(moderate, "m=262144,", "m=7,"),
    };
    for (const std::string& form : undecodable) ExpectMatchesNothing(form, "pw");
}

TEST(CredentialTest, CharactersOutsideCp932AreRefused)
{
    const std::vector<std::string> refused = {"😀", "pass😀", "한", "\xff"};
    for (const std::string& password : refused) {
        SCOPED_TRACE(password);
        std::string credential = "kept";
        try {
            SetKanriPass(credential, password);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), "パスワードに使用できない文字が含まれています");
        }
        EXPECT_EQ(credential, "kept");
        EXPECT_FALSE(VerifyKanriPass(credential, password));
        EXPECT_FALSE(VerifyKanriPass("?", password));
        EXPECT_FALSE(VerifyKanriPass(HashOf("pass"), password));
    }
}

}  // namespace
}  // namespace sorinda
