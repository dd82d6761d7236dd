// After the password boxes have been used, no copy of what was typed is left in
// the process's writable memory: the whole of it is read through /proc/self/mem
// and searched for every run of eight consecutive characters of the typed
// password, in each encoding the program handles it in, for a password of
// letters and digits and for a Japanese one.
//
// Eight characters cannot occur by chance (62^8 and 169^8 choices), and a copy
// that the allocator partly overwrote when it took the block back (its first
// 16 bytes) still holds such a run of a 40-character password.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/base/cp932.h"
#include "core/settings/credential.h"
#include "core/settings/options_command.h"
#include "core/settings/settings.h"
#include "settings/options_dialog.h"
#include "settings/options_questions.h"
#include "settings/password_dialog.h"
#include "support/temp_folder.h"
#include "support/ui/modals.h"
#include "support/ui/user_input.h"

namespace sorinda {
namespace {

using test::Modals;

// How the program may hold the password: QString holds UTF-16, the credential
// code UTF-8 and CP932, and iconv converts through UTF-32. Little-endian.
enum class Encoding { Utf8, Cp932, Utf16, Utf32 };
constexpr Encoding Encodings[] = {Encoding::Utf8, Encoding::Cp932, Encoding::Utf16,
                                  Encoding::Utf32};
const char* NameOf(Encoding encoding)
{
    switch (encoding) {
        case Encoding::Utf8:
            return "UTF-8";
        case Encoding::Cp932:
            return "CP932";
        case Encoding::Utf16:
            return "UTF-16";
        case Encoding::Utf32:
            return "UTF-32";
    }
    return "?";
}

enum class Script { Latin, Japanese };

// A password of forty characters made at run time, so that the test program's
// own image holds no copy: letters and digits, or hiragana and katakana. The
// test keeps it only masked by a one-time pad; each character is unmasked where
// it is used.
class Secret {
public:
    static constexpr std::size_t Length = 40;
    static constexpr std::size_t Run = 8;       // what the scan looks for
    static constexpr std::size_t MaxBytes = 4;  // of one character in any encoding

    explicit Secret(Script script)
    {
        std::vector<char32_t> alphabet;
        if (script == Script::Latin) {
            for (char32_t c = U'A'; c <= U'Z'; ++c) alphabet.push_back(c);
            for (char32_t c = U'a'; c <= U'z'; ++c) alphabet.push_back(c);
            for (char32_t c = U'0'; c <= U'9'; ++c) alphabet.push_back(c);
        } else {
            for (char32_t c = U'ぁ'; c <= U'ん'; ++c) alphabet.push_back(c);
            for (char32_t c = U'ァ'; c <= U'ヶ'; ++c) alphabet.push_back(c);
        }
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::uniform_int_distribution<std::uint32_t> word(1, 0xFFFFFFFF);
        for (std::size_t i = 0; i < Length; ++i) {
            const char32_t c = alphabet[pick(random)];
            unsigned char utf8[MaxBytes];
            const std::size_t n = Utf8Of(c, utf8);
            const std::optional<std::string> cp932 =
                EncodeCp932(std::string_view(reinterpret_cast<const char*>(utf8), n));
            EXPECT_TRUE(cp932 && !cp932->empty() && cp932->size() <= 2);
            std::uint32_t code = 0;
            for (unsigned char byte : cp932.value_or(std::string())) code = code << 8 | byte;
            pad_[i] = word(random);
            cp932Pad_[i] = word(random);
            masked_[i] = c ^ pad_[i];
            cp932Masked_[i] = (code | (cp932 ? cp932->size() : 0) << 16) ^ cp932Pad_[i];
        }
    }

    char32_t At(std::size_t i) const { return masked_[i] ^ pad_[i]; }

    // Character i's bytes in `encoding`, into `out`; returns how many.
    std::size_t Bytes(Encoding encoding, std::size_t i, unsigned char* out) const
    {
        const char32_t c = At(i);
        switch (encoding) {
            case Encoding::Utf8:
                return Utf8Of(c, out);
            case Encoding::Cp932: {
                const std::uint32_t code = cp932Masked_[i] ^ cp932Pad_[i];
                const std::size_t n = code >> 16;
                for (std::size_t b = 0; b < n; ++b)
                    out[b] = static_cast<unsigned char>(code >> (8 * (n - 1 - b)));
                return n;
            }
            case Encoding::Utf16:
            case Encoding::Utf32: {
                const std::size_t n = encoding == Encoding::Utf16 ? 2 : 4;
                for (std::size_t b = 0; b < n; ++b)
                    out[b] = static_cast<unsigned char>(c >> (8 * b));
                return n;
            }
        }
        return 0;
    }

    // Characters [from, to) in `encoding`, as a block of their own on the heap.
    std::vector<unsigned char> Copy(Encoding encoding, std::size_t from, std::size_t to) const
    {
        std::vector<unsigned char> copy((to - from) * MaxBytes, 0);
        std::size_t size = 0;
        for (std::size_t i = from; i < to; ++i) size += Bytes(encoding, i, copy.data() + size);
        return copy;
    }

    // Types it into `box` character by character, as a keyboard or an input
    // method delivers text.
    void TypeInto(QWidget* box) const
    {
        for (std::size_t i = 0; i < Length; ++i) {
            QString text(1, QChar(static_cast<char16_t>(At(i))));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(box, &press);
            QApplication::sendEvent(box, &release);
            WipePassword(text.data(), sizeof(QChar));
        }
    }

private:
    static std::size_t Utf8Of(char32_t c, unsigned char* out)
    {
        if (c < 0x80) {
            out[0] = static_cast<unsigned char>(c);
            return 1;
        }
        out[0] = static_cast<unsigned char>(0xE0 | c >> 12);
        out[1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }

    char32_t masked_[Length] = {};
    std::uint32_t pad_[Length] = {};
    std::uint32_t cp932Masked_[Length] = {};
    std::uint32_t cp932Pad_[Length] = {};
};

// The scan allocates nothing on the heap while it reads: an allocation could
// reuse, and so overwrite, a freed block that still holds a copy.
constexpr std::size_t MaxRegions = 8192;
constexpr std::size_t MaxHits = 4096;
constexpr std::size_t Chunk = std::size_t{1} << 20;
constexpr std::size_t Overlap = Secret::Run * Secret::MaxBytes;
// Larger mappings are address space set aside (AddressSanitizer's shadow takes
// terabytes), not memory in use.
constexpr std::uintptr_t MaxRegionSize = std::uintptr_t{1} << 36;
constexpr std::size_t Starts = Secret::Length - Secret::Run + 1;

struct Region {
    std::uintptr_t begin;
    std::uintptr_t end;
    const char* name;  // into the text of /proc/self/maps
};

// A run of the secret found in memory: `Run` characters from `first` on.
struct Hit {
    std::uintptr_t address;
    Encoding encoding;
    std::size_t first;
    const Region* region;
};

char mapsText[std::size_t{1} << 21];
Region regions[MaxRegions];
unsigned char chunk[Chunk + Overlap];
Hit hits[MaxHits];
// The first two bytes of every run in every encoding, as a set of 65536 bits
// and one by one: the scan checks a run only where its first two bytes are.
// One by one, in order, they would be a copy of the secret themselves (a
// UTF-16 character is two bytes): they are kept masked.
std::uint64_t firstPairs[65536 / 64];
std::uint16_t maskedRunPairs[std::size(Encodings)][Starts];
std::uint16_t runPairPads[std::size(Encodings)][Starts];

// The readable and writable mappings, from /proc/self/maps; returns how many.
std::size_t ReadWritableRegions()
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(maps, 0);
    std::size_t length = 0;
    if (maps >= 0) {
        ssize_t got = 0;
        while (length < sizeof mapsText - 1 &&
               (got = read(maps, mapsText + length, sizeof mapsText - 1 - length)) > 0)
            length += static_cast<std::size_t>(got);
        close(maps);
    }
    mapsText[length] = '\0';
    std::size_t count = 0;
    for (char* line = mapsText; *line != '\0' && count < MaxRegions;) {
        char* next = std::strchr(line, '\n');
        if (next != nullptr) *next = '\0';
        // "begin-end perms offset device inode   name"
        char* at = line;
        const std::uintptr_t begin = std::strtoull(at, &at, 16);
        const std::uintptr_t end = std::strtoull(at + 1, &at, 16);
        const bool writable = at[0] == ' ' && at[1] == 'r' && at[2] == 'w';
        for (int field = 0; field < 4 && *at != '\0'; ++field) {
            while (*at == ' ') ++at;
            while (*at != ' ' && *at != '\0') ++at;
        }
        while (*at == ' ') ++at;
        if (writable && end - begin <= MaxRegionSize) regions[count++] = {begin, end, at};
        line = next != nullptr ? next + 1 : line + std::strlen(line);
    }
    return count;
}

std::uint16_t PairAt(const unsigned char* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

void NoteFirstPairs(const Secret& secret)
{
    std::fill(std::begin(firstPairs), std::end(firstPairs), 0);
    std::random_device random;
    for (std::size_t e = 0; e < std::size(Encodings); ++e) {
        for (std::size_t first = 0; first < Starts; ++first) {
            unsigned char bytes[2 * Secret::MaxBytes];
            std::size_t n = secret.Bytes(Encodings[e], first, bytes);
            n += secret.Bytes(Encodings[e], first + 1, bytes + n);
            const std::uint16_t pair = PairAt(bytes);
            WipePassword(bytes, sizeof bytes);
            runPairPads[e][first] = static_cast<std::uint16_t>(random());
            maskedRunPairs[e][first] = pair ^ runPairPads[e][first];
            firstPairs[pair / 64] |= std::uint64_t{1} << (pair % 64);
        }
    }
}

// Whether the run of the secret from character `first` on, in `encoding`,
// is at `at`, with `available` bytes readable there.
bool RunAt(const unsigned char* at, std::size_t available, const Secret& secret, Encoding encoding,
           std::size_t first)
{
    std::size_t offset = 0;
    bool same = true;
    for (std::size_t i = first; same && i < first + Secret::Run; ++i) {
        unsigned char bytes[Secret::MaxBytes];
        const std::size_t n = secret.Bytes(encoding, i, bytes);
        same = offset + n <= available && std::memcmp(at + offset, bytes, n) == 0;
        WipePassword(bytes, sizeof bytes);
        offset += n;
    }
    return same;
}

// Where the process's writable memory holds a run of the secret.
std::vector<Hit> HitsInMemory(const Secret& secret)
{
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(memory, 0);
    if (memory < 0) return {};
    NoteFirstPairs(secret);
    const std::size_t regionCount = ReadWritableRegions();
    std::size_t found = 0;
    for (const Region* region = regions; region != regions + regionCount; ++region) {
        for (std::uintptr_t from = region->begin; from < region->end; from += Chunk) {
            const std::size_t wanted = static_cast<std::size_t>(
                std::min<std::uintptr_t>(region->end - from, Chunk + Overlap));
            const ssize_t got = pread(memory, chunk, wanted, static_cast<off_t>(from));
            if (got < 2) continue;
            const std::size_t size = static_cast<std::size_t>(got);
            const std::size_t last = std::min(size - 2, Chunk - 1);
            for (std::size_t at = 0; at <= last; ++at) {
                const std::uint16_t pair = PairAt(chunk + at);
                if ((firstPairs[pair / 64] >> (pair % 64) & 1) == 0) continue;
                for (std::size_t e = 0; e < std::size(Encodings); ++e) {
                    for (std::size_t first = 0; first < Starts; ++first) {
                        if ((maskedRunPairs[e][first] ^ runPairPads[e][first]) == pair &&
                            found < MaxHits &&
                            RunAt(chunk + at, size - at, secret, Encodings[e], first))
                            hits[found++] = {from + at, Encodings[e], first, region};
                    }
                }
            }
        }
    }
    close(memory);
    WipePassword(chunk, sizeof chunk);
    return std::vector<Hit>(hits, hits + found);
}

// Where the process's writable memory holds the secret, one line per copy
// (runs of one encoding that follow one another), naming the mapping, the
// encoding and the characters.
std::vector<std::string> CopiesInMemory(const Secret& secret)
{
    std::vector<Hit> found = HitsInMemory(secret);
    std::sort(found.begin(), found.end(), [](const Hit& a, const Hit& b) {
        return a.encoding != b.encoding ? a.encoding < b.encoding : a.address < b.address;
    });
    std::vector<std::string> lines;
    for (std::size_t h = 0; h < found.size();) {
        std::size_t next = h + 1;
        while (next < found.size() && found[next].encoding == found[h].encoding &&
               found[next].first == found[next - 1].first + 1 &&
               found[next].address - found[next - 1].address <= Secret::MaxBytes)
            ++next;
        std::ostringstream line;
        line << NameOf(found[h].encoding) << " characters " << found[h].first + 1 << " to "
             << found[next - 1].first + Secret::Run << " at 0x" << std::hex << found[h].address
             << " in "
             << (*found[h].region->name != '\0' ? found[h].region->name : "an anonymous mapping");
        lines.push_back(line.str());
        h = next;
    }
    return lines;
}

constexpr Script Scripts[] = {Script::Latin, Script::Japanese};
const char* NameOf(Script script)
{
    return script == Script::Latin ? "letters and digits" : "Japanese";
}

// The scan finds every kind of copy that the program could leave, in every
// encoding, until it is wiped: the whole password, the first 30 characters (a
// copy whose end was wiped or reused), and runs of eight at the start, in the
// middle and at the end.
TEST(PasswordMemoryTest, ScanFindsEveryKindOfCopyInEachEncodingUntilItIsWiped)
{
    struct Kind {
        std::size_t from;
        std::size_t to;
    };
    constexpr Kind Kinds[] = {{0, Secret::Length}, {0, 30}, {0, 8}, {16, 24}, {32, 40}};
    for (Script script : Scripts) {
        SCOPED_TRACE(NameOf(script));
        const Secret secret(script);
        EXPECT_EQ(CopiesInMemory(secret), std::vector<std::string>());
        std::vector<std::vector<unsigned char>> copies;
        for (Encoding encoding : Encodings)
            for (const Kind& kind : Kinds)
                copies.push_back(secret.Copy(encoding, kind.from, kind.to));
        const std::vector<Hit> found = HitsInMemory(secret);
        std::size_t c = 0;
        for (Encoding encoding : Encodings) {
            for (const Kind& kind : Kinds) {
                const std::vector<unsigned char>& copy = copies[c++];
                const auto begin = reinterpret_cast<std::uintptr_t>(copy.data());
                const bool seen = std::any_of(found.begin(), found.end(), [&](const Hit& hit) {
                    return hit.address == begin && hit.encoding == encoding &&
                           hit.first == kind.from;
                });
                EXPECT_TRUE(seen) << NameOf(encoding) << " characters " << kind.from + 1 << " to "
                                  << kind.to;
            }
        }
        for (std::vector<unsigned char>& copy : copies) WipePassword(copy.data(), copy.size());
        EXPECT_EQ(CopiesInMemory(secret), std::vector<std::string>());
    }
}

using test::AnswerYes;
using test::Click;
using test::Tick;

class PasswordMemoryTest;

// A path through the dialogs that types a password: the answers to its windows,
// and whether it makes the typed password the new one.
struct DialogPath {
    const char* name;
    std::function<void(PasswordMemoryTest&, Modals&, const Secret&)> answers;
    bool setsTheSecret;
};
void PrintTo(const DialogPath& path, std::ostream* out) { *out << path.name; }
void PrintTo(Script script, std::ostream* out) { *out << NameOf(script); }

// One path and one script a test, so that each full memory scan stays far inside
// the time limit, sanitizers included.
class PasswordMemoryTest : public ::testing::TestWithParam<std::tuple<Script, DialogPath>> {
public:
    static std::vector<DialogPath> Paths();

protected:
    void SetUp() override
    {
        ini_ = dir_.IniPath();
        settings_ = DefaultSettings();
        settings_.isKanriPass = true;
    }

    void Run()
    {
        DialogQuestions questions(opt_, pass_);
        RunOptionsCommand(settings_, questions, ini_, [] {});
    }

    // Types the secret into `box`, checks that the scan sees the box's own copy,
    // and leaves with `finish`.
    Modals::Answer TypeSecret(const Secret& secret, QLineEdit* box, std::function<void()> finish)
    {
        return [&secret, box, finish](QWidget* w) {
            EXPECT_EQ(w, box->window());
            secret.TypeInto(box);
            EXPECT_FALSE(CopiesInMemory(secret).empty());
            finish();
        };
    }

    Modals::Answer RightPassword()
    {
        return [this](QWidget*) {
            QTest::keyClicks(pass_.Password, "pw");
            Click(pass_.OKBtn);
        };
    }

    test::TempFolder dir_;
    std::string ini_;
    TSettings settings_;
    TOptFrm opt_;
    TPasswordDlg pass_;
};

std::vector<DialogPath> PasswordMemoryTest::Paths()
{
    return {
        {"wrong password",
         [](PasswordMemoryTest& t, Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes()).Then(t.TypeSecret(secret, t.pass_.Password, [&t] {
                 Click(t.pass_.OKBtn);
             }));
         },
         false},
        {"a character outside CP932 refused, then the password dialog cancelled",
         [](PasswordMemoryTest& t, Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes()).Then(t.TypeSecret(secret, t.pass_.Password, [&t] {
                 // A character that CP932 cannot hold: the box refuses it.
                 test::TypeAsInputMethod(t.pass_.Password, QString::fromUtf8("😀"));
                 EXPECT_EQ(t.pass_.Password->text().size(), Secret::Length);
                 Click(t.pass_.CancelBtn);
             }));
         },
         false},
        {"password dialog cancelled",
         [](PasswordMemoryTest& t, Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes()).Then(t.TypeSecret(secret, t.pass_.Password, [&t] {
                 Click(t.pass_.CancelBtn);
             }));
         },
         false},
        {"new password typed, then the reset box ticked and confirmed",
         [](PasswordMemoryTest& t, Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes())
                 .Then(t.RightPassword())
                 .Then(t.TypeSecret(secret, t.opt_.KanriPass, [&t] {
                     Tick(t.opt_.CheckBox2);
                     Click(t.opt_.Button1);
                 }));
         },
         false},
        {"new password typed, then the options dialog cancelled",
         [](PasswordMemoryTest& t, Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes())
                 .Then(t.RightPassword())
                 .Then(t.TypeSecret(secret, t.opt_.KanriPass, [&t] { Click(t.opt_.Button2); }));
         },
         false},
        {"new password set",
         [](PasswordMemoryTest& t, Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes())
                 .Then(t.RightPassword())
                 .Then(t.TypeSecret(secret, t.opt_.KanriPass, [&t] { Click(t.opt_.Button1); }));
         },
         true},
    };
}

TEST_P(PasswordMemoryTest, NoCopyOfTheTypedPasswordIsLeft)
{
    const auto& [script, c] = GetParam();
    SCOPED_TRACE(std::string(c.name) + ", " + NameOf(script));
    SetKanriPass(settings_.KanriPass, "pw");
    const std::string before = settings_.KanriPass;
    const Secret secret(script);
    {
        Modals modals;
        c.answers(*this, modals, secret);
        Run();
        EXPECT_TRUE(modals.WaitAnswered());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(CopiesInMemory(secret), std::vector<std::string>());
    EXPECT_EQ(settings_.KanriPass != before, c.setsTheSecret);
}

// "new password set" with Japanese: NewPasswordSet_Japanese.
std::string TestNameOf(const ::testing::TestParamInfo<PasswordMemoryTest::ParamType>& info)
{
    const auto camelCase = [](std::string_view words) {
        std::string name;
        bool wordStart = true;
        for (const char c : words) {
            const auto byte = static_cast<unsigned char>(c);
            if (std::isalnum(byte) == 0) {
                wordStart = true;
            } else {
                name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
                wordStart = false;
            }
        }
        return name;
    };
    const auto& [script, path] = info.param;
    return camelCase(path.name) + "_" + camelCase(NameOf(script));
}

INSTANTIATE_TEST_SUITE_P(EveryPathInEitherScript, PasswordMemoryTest,
                         ::testing::Combine(::testing::ValuesIn(Scripts),
                                            ::testing::ValuesIn(PasswordMemoryTest::Paths())),
                         TestNameOf);

}  // namespace
}  // namespace sorinda
