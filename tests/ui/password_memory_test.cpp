// After the password boxes have been used, no copy of what was typed is left in
// the process's writable memory: the whole of it is read through /proc/self/mem
// and searched for the typed password in each encoding the program handles it in.
//
// The allocator writes its bookkeeping over the first 16 bytes of a block it
// takes back, so a freed copy may no longer be whole; the scan looks for the
// password's last 20 characters, which such a copy of a 40-character password
// keeps.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/credential.h"
#include "core/settings/options_command.h"
#include "core/settings/settings.h"
#include "modals.h"
#include "settings/options_dialog.h"
#include "settings/options_questions.h"
#include "settings/password_dialog.h"

namespace sorinda {
namespace {

using test::Modals;

// A password of forty letters and digits made at run time, so that the test
// program's own image holds no copy. The test keeps it only masked by a one-time
// pad; each character is unmasked where it is used.
class Secret {
public:
    static constexpr std::size_t Length = 40;
    static constexpr std::size_t Tail = 20;  // what the scan looks for

    Secret()
    {
        static const char alphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
        std::uniform_int_distribution<int> byte(1, 255);
        for (std::size_t i = 0; i < Length; ++i) {
            pad_[i] = static_cast<unsigned char>(byte(random));
            masked_[i] = static_cast<unsigned char>(alphabet[pick(random)] ^ pad_[i]);
        }
    }

    char At(std::size_t i) const { return static_cast<char>(masked_[i] ^ pad_[i]); }

    // Types it into `box` key by key, as a user would.
    void TypeInto(QWidget* box) const
    {
        QString text(static_cast<qsizetype>(Length), QChar(u' '));
        QChar* characters = text.data();
        for (std::size_t i = 0; i < Length; ++i) characters[i] = QChar::fromLatin1(At(i));
        QTest::keyClicks(box, text);
        WipePassword(characters, Length * sizeof(QChar));
    }

private:
    unsigned char masked_[Length] = {};
    unsigned char pad_[Length] = {};
};

// How the program may hold the password. For letters and digits CP932 is the
// same bytes as UTF-8; UTF-32 is what iconv converts through.
struct Encoding {
    const char* name;
    std::size_t width;  // bytes per character, little-endian
};
constexpr Encoding Encodings[] = {{"UTF-8 and CP932", 1}, {"UTF-16", 2}, {"UTF-32", 4}};

// The scan allocates nothing on the heap while it reads: an allocation could
// reuse, and so overwrite, a freed block that still holds a copy.
constexpr std::size_t MaxRegions = 8192;
constexpr std::size_t MaxCopies = 64;
constexpr std::size_t Chunk = std::size_t{1} << 20;
constexpr std::size_t Overlap = Secret::Tail * 4;
// Larger mappings are address space set aside (AddressSanitizer's shadow takes
// terabytes), not memory in use.
constexpr std::uintptr_t MaxRegionSize = std::uintptr_t{1} << 36;

struct Region {
    std::uintptr_t begin;
    std::uintptr_t end;
    const char* name;  // into the text of /proc/self/maps
};

struct Copy {
    std::uintptr_t address;
    const Encoding* encoding;
    const Region* region;
};

char mapsText[std::size_t{1} << 21];
Region regions[MaxRegions];
unsigned char chunk[Chunk + Overlap];
Copy copies[MaxCopies];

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

// Whether the secret's tail is at `at`.
bool MatchesAt(const unsigned char* at, const Secret& secret, const Encoding& encoding)
{
    for (std::size_t i = 0; i < Secret::Tail; ++i) {
        const unsigned char* character = at + i * encoding.width;
        const std::size_t index = Secret::Length - Secret::Tail + i;
        if (character[0] != static_cast<unsigned char>(secret.At(index))) return false;
        for (std::size_t b = 1; b < encoding.width; ++b)
            if (character[b] != 0) return false;
    }
    return true;
}

// Where the process's writable memory holds the secret, one line per copy,
// naming the mapping and the encoding.
std::vector<std::string> CopiesInMemory(const Secret& secret)
{
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(memory, 0);
    if (memory < 0) return {};
    const std::size_t regionCount = ReadWritableRegions();
    std::size_t found = 0;
    for (const Region* region = regions; region != regions + regionCount; ++region) {
        for (std::uintptr_t from = region->begin; from < region->end; from += Chunk) {
            const std::size_t wanted = static_cast<std::size_t>(
                std::min<std::uintptr_t>(region->end - from, Chunk + Overlap));
            const ssize_t got = pread(memory, chunk, wanted, static_cast<off_t>(from));
            if (got <= 0) continue;
            const std::size_t size = static_cast<std::size_t>(got);
            for (const Encoding& encoding : Encodings) {
                const std::size_t span = (Secret::Tail - 1) * encoding.width + 1;
                if (size < span) continue;
                const unsigned char* const last = chunk + std::min(size - span, Chunk - 1);
                const int first =
                    static_cast<unsigned char>(secret.At(Secret::Length - Secret::Tail));
                for (const unsigned char* at = chunk; at <= last; ++at) {
                    at = static_cast<const unsigned char*>(
                        std::memchr(at, first, static_cast<std::size_t>(last - at) + 1));
                    if (at == nullptr) break;
                    if (MatchesAt(at, secret, encoding) && found < MaxCopies)
                        copies[found++] = {from + static_cast<std::uintptr_t>(at - chunk),
                                           &encoding, region};
                }
            }
        }
    }
    close(memory);
    WipePassword(chunk, sizeof chunk);
    std::vector<std::string> lines;
    for (const Copy* copy = copies; copy != copies + found; ++copy) {
        std::ostringstream line;
        line << copy->encoding->name << " at 0x" << std::hex << copy->address << " in "
             << (*copy->region->name != '\0' ? copy->region->name : "an anonymous mapping");
        lines.push_back(line.str());
    }
    return lines;
}

TEST(MemoryScan, FindsACopyInEachEncodingUntilItIsWiped)
{
    const Secret secret;
    for (const Encoding& encoding : Encodings) {
        SCOPED_TRACE(encoding.name);
        std::vector<unsigned char> copy(Secret::Length * encoding.width, 0);
        for (std::size_t i = 0; i < Secret::Length; ++i)
            copy[i * encoding.width] = static_cast<unsigned char>(secret.At(i));
        EXPECT_FALSE(CopiesInMemory(secret).empty());
        WipePassword(copy.data(), copy.size());
        EXPECT_EQ(CopiesInMemory(secret), std::vector<std::string>());
    }
}

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Types a character that CP932 cannot hold, as an input method delivers it;
// the box refuses it.
void TypeOutsideCp932(QWidget* box)
{
    const QString character = QString::fromUtf8("😀");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
}
void Tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

Modals::Answer AnswerYes()
{
    return [](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        test::ClickButtonOf(box, "はい(&Y)");
    };
}

class PasswordMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ini_ = dir_.filePath("sorinda.INI").toStdString();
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

    QTemporaryDir dir_;
    std::string ini_;
    TSettings settings_;
    TOptFrm opt_;
    TPasswordDlg pass_;
};

TEST_F(PasswordMemoryTest, NoCopyOfTheTypedPasswordIsLeft)
{
    struct Case {
        const char* path;
        std::function<void(Modals&, const Secret&)> answers;
        bool setsTheSecret;
    };
    const std::vector<Case> cases = {
        {"wrong password",
         [this](Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes()).Then(TypeSecret(secret, pass_.Password, [this] {
                 Click(pass_.OKBtn);
             }));
         },
         false},
        {"a character outside CP932 refused, then the password dialog cancelled",
         [this](Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes()).Then(TypeSecret(secret, pass_.Password, [this] {
                 TypeOutsideCp932(pass_.Password);
                 EXPECT_EQ(pass_.Password->text().size(), Secret::Length);
                 Click(pass_.CancelBtn);
             }));
         },
         false},
        {"password dialog cancelled",
         [this](Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes()).Then(TypeSecret(secret, pass_.Password, [this] {
                 Click(pass_.CancelBtn);
             }));
         },
         false},
        {"new password typed, then the reset box ticked and confirmed",
         [this](Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes())
                 .Then(RightPassword())
                 .Then(TypeSecret(secret, opt_.KanriPass, [this] {
                     Tick(opt_.CheckBox2);
                     Click(opt_.Button1);
                 }));
         },
         false},
        {"new password typed, then the options dialog cancelled",
         [this](Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes())
                 .Then(RightPassword())
                 .Then(TypeSecret(secret, opt_.KanriPass, [this] { Click(opt_.Button2); }));
         },
         false},
        {"new password set",
         [this](Modals& modals, const Secret& secret) {
             modals.Then(AnswerYes())
                 .Then(RightPassword())
                 .Then(TypeSecret(secret, opt_.KanriPass, [this] { Click(opt_.Button1); }));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetKanriPass(settings_.KanriPass, "pw");
        const std::string before = settings_.KanriPass;
        const Secret secret;
        {
            Modals modals;
            c.answers(modals, secret);
            Run();
            EXPECT_TRUE(modals.WaitAnswered());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(CopiesInMemory(secret), std::vector<std::string>());
        EXPECT_EQ(settings_.KanriPass != before, c.setsTheSecret);
    }
}

}  // namespace
}  // namespace sorinda
