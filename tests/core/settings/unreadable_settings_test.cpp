// Settings files that are there but cannot be taken in: a FIFO, a device, a
// folder, a file too large, one its reader may not read, one in UTF-16. Loading
// stops at once with a read error that names the file and why, stores nothing,
// and never blocks; saving refuses and leaves the file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/base/ini.h"
#include "core/settings/settings.h"
#include "save_helpers.h"
#include "support/settings_builders.h"
#include "support/settings_file_test.h"

namespace sorinda {
namespace {

using namespace test;
using namespace std::string_literals;

// Every field off its missing-key value, so a field that a failed load touched is seen.
TSettings Sentinel() { return EveryFieldDiffers(DefaultSettings()); }

// A load that blocks fails the test at once instead of at the run's time limit.
void BlockedLoad(int) { _exit(99); }

class UnreadableSettingsTest : public SettingsFileTest {
protected:
    void SetUp() override
    {
        signal(SIGALRM, BlockedLoad);
        alarm(20);
    }
    void TearDown() override
    {
        alarm(0);
        signal(SIGALRM, SIG_DFL);
    }

    // The message the load raised, or "" when it went through.
    std::string LoadMessage(TSettings& settings)
    {
        try {
            LoadSettings(settings, path_);
        } catch (const EIniReadError& error) {
            return error.what();
        }
        return "";
    }
};

// UTF-16 text with its byte-order mark, each character of `ascii` in two bytes.
std::string Utf16(std::string_view ascii, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    return bytes;
}

std::string KeyValueLines(std::size_t size)
{
    std::string bytes = "[Notes]\r\n";
    while (bytes.size() < size) bytes += "k=v\r\n";
    return bytes;
}

TEST_F(UnreadableSettingsTest, FilesThatCannotBeReadStopTheLoadNamingTheFileAndWhy)
{
    const std::string notRegular = path_ + " を読み込めません (通常のファイルではありません)";
    const std::string tooLarge = path_ + " を読み込めません (1 MiB を超えています)";
    const std::string utf16 = path_ + " を読み込めません (UTF-16 で保存されています)";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a FIFO nobody writes to", [&] { ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0); }, notRegular},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path_); }, notRegular},
        {"a link to /dev/null", [&] { fs::create_symlink("/dev/null", path_); }, notRegular},
        {"a folder", [&] { fs::create_directory(path_); }, notRegular},
        {"a byte above 1 MiB", [&] { WriteBytes(path_, KeyValueLines(MaxIniFileBytes) + "x"); },
         tooLarge},
        {"100 MB",
         [&] {
             WriteBytes(path_, "[Size]\r\nPlotLine=4\r\n");
             fs::resize_file(path_, 100'000'000);
         },
         tooLarge},
        {"UTF-16 little-endian",
         [&] { WriteBytes(path_, Utf16("[Color]\r\nGBack=clRed\r\n", true)); }, utf16},
        {"UTF-16 big-endian",
         [&] { WriteBytes(path_, Utf16("[Color]\r\nGBack=clRed\r\n", false)); }, utf16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        TSettings loaded = Sentinel();
        EXPECT_EQ(LoadMessage(loaded), c.message);
        EXPECT_TRUE(loaded == Sentinel()) << "a failed load stored a field";
        EXPECT_EQ(DisplayMessage(c.message), c.message) << "the message gains a full stop";
        fs::remove(path_);
    }
}

// The bound holds both ways: a save that would take the file past it is
// refused, so the program never writes what it would not read.
TEST_F(UnreadableSettingsTest, AFileOfExactlyTheBoundLoadsAndASaveMayNotPassIt)
{
    std::string bytes = "[Size]\r\nPlotLine=4\r\n";
    bytes += std::string(MaxIniFileBytes - bytes.size() - "[Kanri]\r\nisKanriPass=1"s.size(), '\n');
    bytes += "[Kanri]\r\nisKanriPass=1";
    ASSERT_EQ(bytes.size(), MaxIniFileBytes);
    WriteBytes(path_, bytes);
    TSettings loaded;
    EXPECT_EQ(LoadMessage(loaded), "");
    EXPECT_EQ(loaded.SizePlotLine, 4);
    EXPECT_TRUE(loaded.isKanriPass);
    EXPECT_EQ(TrySave(loaded, path_), Refused);
    EXPECT_EQ(ReadBytes(path_), bytes);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"sorinda.INI"});
}

// The settings file of another user, mode 0600: not a missing file.
TEST_F(UnreadableSettingsTest, AFileTheReaderMayNotReadIsAReadError)
{
    WriteBytes(path_, "[Kanri]\r\nisKanriPass=1\r\nKanriPass=secret\r\n");
    ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(path_.c_str(), 0), 0);
    }
    const std::string expected = path_ + " を読み込めません (読み取りの許可がありません)";
    const int outcome = InChild([&] {
        if (access(path_.c_str(), F_OK) != 0 || access(path_.c_str(), R_OK) == 0)
            return int(SetupWrong);
        TSettings loaded = Sentinel();
        if (LoadMessage(loaded) != expected) return int(WrongMessage);
        return loaded == Sentinel() ? int(Refused) : int(FileChanged);
    });
    EXPECT_EQ(outcome, Refused);
}

TEST_F(UnreadableSettingsTest, SavingOverAFileThatCannotBeReadIsRefusedAndKeepsIt)
{
    const std::string utf16 = Utf16("[Color]\r\nGBack=clRed\r\n", true);
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void()> check;
        std::string named;  // the file the message names
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0); },
         [&] { EXPECT_TRUE(fs::is_fifo(path_)); }, path_},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path_); },
         [&] { EXPECT_EQ(fs::read_symlink(path_), "/dev/zero"); }, "/dev/zero"},
        {"UTF-16", [&] { WriteBytes(path_, utf16); }, [&] { EXPECT_EQ(ReadBytes(path_), utf16); },
         path_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        EXPECT_EQ(TrySave(DefaultSettings(), path_, c.named), Refused);
        c.check();
        fs::remove(path_);
        EXPECT_TRUE(Entries(folder_).empty());
    }
}

}  // namespace
}  // namespace sorinda
