#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorinda {

// The administrator password credential, as the settings file holds it: either
// a PHC string over the password's CP932 bytes that libsodium decodes as Argon2id
// or Argon2i (hash form; we write Argon2id), or a text without the shape of a
// hash, taken as the password itself (plain form, from older files).
//
// A text has the shape of a hash when it begins with "$", 1 to 32 ASCII letters
// (either case), digits or "-", and another "$": the function's name of a PHC
// string or of crypt(3)'s "$id$" ($1$, $2b$, $6$, $y$, $argon2id$ ...). A text of
// that shape that is not a hash form, and a hash form whose costs are beyond what
// one check can afford, are matched by no password, their own text included, and
// sealing keeps them: a damaged or foreign hash never becomes a password that
// anyone who reads the file can type.

// Whether `enteredUtf8` is the password the credential stands for. A password
// with a character that CP932 cannot hold never matches.
bool VerifyKanriPass(const std::string& credential, const std::string& enteredUtf8);

// Replaces the credential by the hash form of `newUtf8`, with a new salt. Throws
// EConvertError, leaving the credential as it was, when a character of the
// password cannot be held in CP932.
void SetKanriPass(std::string& credential, const std::string& newUtf8);

// Puts a plain credential into hash form over its own bytes; a text in the
// shape of a hash stays.
void SealKanriPass(std::string& credential);

// What one hash made by SetKanriPass or SealKanriPass costs.
struct HashCost {
    unsigned long long passes;
    std::size_t memoryBytes;
};

// Sets the cost of the hashes made from now on and returns the one before. The
// program never calls it: it hashes at libsodium's interactive cost. Tests that
// do not measure the cost make their hashes cheap with it.
HashCost SetHashCost(HashCost cost);

// Whether every character of the password can be held in CP932.
bool CanHoldKanriPass(std::string_view utf8);

// Overwrites memory that held a password, in a way the compiler cannot leave out.
void WipePassword(void* data, std::size_t size);

// Overwrites a copy of a password when it goes out of scope.
class PasswordWiper {
public:
    explicit PasswordWiper(std::string& text) : text_(text) {}
    ~PasswordWiper();
    PasswordWiper(const PasswordWiper&) = delete;
    PasswordWiper& operator=(const PasswordWiper&) = delete;

private:
    std::string& text_;
};

}  // namespace sorinda
