#include "core/settings/credential.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/errors.h"

namespace sorinda {
namespace {

// What our hashes look like: Argon2id, version 19, 64 MiB, 2 passes, one lane,
// 16-byte salt (22 base64 characters) and 32-byte hash (43).
void ExpectOurHashForm(const std::string& credential)
{
    const std::string prefix = "$argon2id$v=19$m=65536,t=2,p=1$";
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

struct PlainCase {
    std::string stored;   // bytes as the file holds them (CP932)
    std::string entered;  // what the user types (UTF-8)
};

TEST(Credential, PlainIsSealedAndStillVerifies)
{
    const std::vector<PlainCase> cases = {
        {"secret", "secret"},
        {"Pass Word 1", "Pass Word 1"},
        {"\x8a\xc7\x97\x9d\x8e\xd2", "管理者"},
        {"\x87\x40\xfb\xfc", "①髙"},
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

TEST(Credential, SealLeavesHashFormAlone)
{
    std::string credential = HashOf("secret");
    const std::string before = credential;
    SealKanriPass(credential);
    EXPECT_EQ(credential, before);
    EXPECT_TRUE(VerifyKanriPass(credential, "secret"));
}

TEST(Credential, EmptyPlainVerifiesOnlyEmpty)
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

TEST(Credential, EachHashHasItsOwnSalt)
{
    std::string first;
    std::string second;
    SetKanriPass(first, "secret");
    SetKanriPass(second, "secret");
    ExpectOurHashForm(first);
    ExpectOurHashForm(second);
    EXPECT_NE(first.substr(0, 53), second.substr(0, 53));
    EXPECT_NE(first, second);
    EXPECT_TRUE(VerifyKanriPass(first, "secret"));
    EXPECT_TRUE(VerifyKanriPass(second, "secret"));
}

TEST(Credential, SetReplacesAnyCredential)
{
    std::string credential = "old";
    SetKanriPass(credential, "new");
    EXPECT_TRUE(VerifyKanriPass(credential, "new"));
    EXPECT_FALSE(VerifyKanriPass(credential, "old"));
    SetKanriPass(credential, "");
    EXPECT_TRUE(VerifyKanriPass(credential, ""));
    EXPECT_FALSE(VerifyKanriPass(credential, "new"));
}

TEST(Credential, NearMissesNeverVerify)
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

TEST(Credential, UnsupportedOrBrokenHashFormsArePlain)
{
    const std::string real = HashOf("pw");
    const std::string tail = real.substr(real.find("$", 20));  // "$<salt>$<hash>"
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = real;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::vector<std::string> forms = {
        replaced("$argon2id$", "$argon2i$"),
        replaced("$argon2id$", "$ARGON2ID$"),
        replaced("v=19", "v=16"),
        replaced("$v=19", ""),
        replaced("m=65536", "m=065536"),
        replaced("m=65536", "m=+65536"),
        replaced("t=2", "t=0"),
        replaced("m=65536,t=2", "t=2,m=65536"),
        // Well-formed, but with an 8-byte salt or a 16-byte hash: not our form.
        "$argon2id$v=19$m=65536,t=2,p=1" + tail.substr(0, 11) + "A" + tail.substr(23),
        real.substr(0, real.rfind('$') + 22) + "A",
        real.substr(0, real.size() - 1),
        real.substr(0, real.size() - 30),
        real.substr(0, real.rfind('$')),
        real + "=",
        real + " ",
        real + "$",
        "$pbkdf2-sha256$i=29000$N2bs/f9/b63VmrPA$pHlykyfVLkn21pJnTaaQtIsrPOSpPdT6DU/UzOXQmxE",
        "$scrypt$ln=16,r=8,p=1$aM15713r3Xsvxbi31lqr1Q$nFNh2CVHVjNldFVKDHDlm4CbdRSCdEBsjjJxD+iCs5E",
        "$argon2id$",
        "$",
    };
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        EXPECT_TRUE(VerifyKanriPass(form, form));
        EXPECT_FALSE(VerifyKanriPass(form, "pw"));
        std::string credential = form;
        SealKanriPass(credential);
        ExpectOurHashForm(credential);
        EXPECT_TRUE(VerifyKanriPass(credential, form));
    }
    EXPECT_FALSE(VerifyKanriPass(real, real));
}

TEST(Credential, CharactersOutsideCp932AreRefused)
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
