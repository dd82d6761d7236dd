// Saving the settings when the machine gets in the way: a read-only file, a
// folder without write permission, a full disk and a process killed in the
// middle of a save. Afterwards the file holds the old bytes or the new bytes,
// never a mix or a cut-off file, and it loads.
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "core/base/errors.h"
#include "core/settings/settings.h"
#include "save_helpers.h"
#include "temp_folder.h"

namespace sorinda {
namespace {

using namespace test;

// What the file holds before a save: the thirteen keys among a school's own
// lines, LF line ends, a Japanese comment in CP932.
const std::string OldFile =
    "; \x8a\xc7\x97\x9d\x8e\xd2\x97\x70\r\n"  // "管理者用"
    "[Color]\r\nGBack=clRed\r\nGLine1=0x00102030\r\nGLine2=clNavy\r\nGXYLine=clLime\r\n"
    "GMem=clWhite\r\n[Printer]\r\nname=room 3\r\n[Size]\r\nGLine1=2\r\nGLine2=1\nGXYLine=3\n"
    "PlotLine=4\n[Window]\nWinMax=1\nInputAssist=0\n[Kanri]\nisKanriPass=1\nKanriPass=old\n";

TSettings OldValues()
{
    TSettings s;
    s.ColorGBack = 0x000000FF;
    s.ColorGLine1 = 0x00102030;
    s.ColorGLine2 = 0x00800000;
    s.ColorGXYLine = 0x0000FF00;
    s.ColorGMem = 0x00FFFFFF;
    s.SizeGLine1 = 2;
    s.SizeGLine2 = 1;
    s.SizeGXYLine = 3;
    s.SizePlotLine = 4;
    s.WinMax = true;
    s.isKanriPass = true;
    s.KanriPass = "old";
    return s;
}

// Every field differs from OldValues, and the file grows by some hundred bytes.
TSettings NewValues()
{
    TSettings s = DefaultSettings();
    s.ColorGBack = static_cast<TColor>(0x8000000F);
    s.SizePlotLine = -3;
    s.InputAssist = true;
    s.KanriPass = "$argon2id$v=19$m=65536,t=2,p=1$" + std::string(200, 'h');
    return s;
}

class SaveFaults : public TempFolderTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TempFolderTest::SetUp());
        ASSERT_TRUE(WriteBytes(path_, OldFile));
        ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(folder_.c_str(), Nobody, Nobody), 0);
            ASSERT_EQ(chown(path_.c_str(), Nobody, Nobody), 0);
        }
    }

    // The file is the old one byte for byte, loads as such, and stands alone.
    void ExpectUntouched()
    {
        EXPECT_EQ(ReadBytes(path_), OldFile);
        TSettings loaded;
        ASSERT_NO_THROW(LoadSettings(loaded, path_));
        EXPECT_TRUE(loaded == OldValues());
        EXPECT_EQ(Entries(folder_), std::set<std::string>{"sorinda.INI"});
    }
};

TEST_F(SaveFaults, AReadOnlyFileIsRefusedAndKept)
{
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    EXPECT_EQ(InChild([&] { return TrySave(NewValues(), path_); }, true), Refused);
    chmod(path_.c_str(), 0644);
    ExpectUntouched();
}

TEST_F(SaveFaults, AFolderWithoutWritePermissionIsRefusedAndTheFileKept)
{
    ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
    EXPECT_EQ(InChild([&] { return TrySave(NewValues(), path_); }, true), Refused);
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    ExpectUntouched();
}

// The size the new file will have, from a save into a copy of the old file.
std::size_t NewFileSize(const fs::path& folder)
{
    const fs::path copy = folder / "copy.INI";
    WriteBytes(copy, OldFile);
    SaveSettings(NewValues(), copy.string());
    const std::size_t size = ReadBytes(copy).size();
    fs::remove(copy);
    return size;
}

// A file-size limit makes every write past it fail with EFBIG, as a full disk
// does: wherever the new bytes stop, the old file must stay whole.
TEST_F(SaveFaults, ADiskThatFillsUpAnywhereInTheWriteKeepsTheOldFile)
{
    const std::size_t newSize = NewFileSize(folder_);
    ASSERT_GT(newSize, OldFile.size());
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, OldFile.size(), newSize - 1}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        const int outcome = InChild(
            [&] {
                signal(SIGXFSZ, SIG_IGN);
                const rlimit rl{limit, limit};
                if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return int(SetupWrong);
                return TrySave(NewValues(), path_);
            },
            false);
        EXPECT_EQ(outcome, Refused);
        ExpectUntouched();
    }

    // With room for exactly the new file the save goes through.
    const int outcome = InChild(
        [&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{newSize, newSize};
            if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return int(SetupWrong);
            return TrySave(NewValues(), path_);
        },
        false);
    EXPECT_EQ(outcome, Saved);
    TSettings loaded;
    LoadSettings(loaded, path_);
    EXPECT_TRUE(loaded == NewValues());
}

// A real full file system: a small tmpfs, mounted in a private mount namespace
// of a child (so nothing stays mounted), filled to the last page. Needs the
// right to mount; skipped without it.
TEST_F(SaveFaults, AFullFileSystemKeepsTheOldFile)
{
    const fs::path disk = folder_ / "disk";
    fs::create_directory(disk);
    const int outcome = InChild(
        [&] {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
                return int(Unsupported);
            const fs::path path = disk / "sorinda.INI";
            if (!WriteBytes(path, OldFile)) return int(SetupWrong);
            {
                std::ofstream filler(disk / "filler", std::ios::binary);
                const std::string block(512, 'x');
                while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                    filler.flush();
            }
            const int saved = TrySave(NewValues(), path.string());
            if (ReadBytes(path) != OldFile) return int(FileChanged);
            TSettings loaded;
            try {
                LoadSettings(loaded, path.string());
            } catch (...) {
                return int(DoesNotLoad);
            }
            if (loaded != OldValues()) return int(DoesNotLoad);
            if (Entries(disk) != std::set<std::string>{"sorinda.INI", "filler"})
                return int(LeftFilesBehind);
            return saved;
        },
        false);
    if (outcome == Unsupported) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    EXPECT_EQ(outcome, Refused);
}

// A file large enough that writing it takes a while: many lines of the school's own.
std::string LargeFile()
{
    std::string bytes = "[Notes]\r\n";
    for (int i = 0; bytes.size() < 1'000'000; ++i)
        bytes += "note" + std::to_string(i) + "=" + std::string(60, 'a' + i % 26) + "\r\n";
    return bytes + OldFile;
}

TEST_F(SaveFaults, AProcessKilledDuringTheSaveLeavesTheOldOrTheNewFile)
{
    ASSERT_TRUE(WriteBytes(path_, LargeFile()));
    const TSettings first = OldValues();
    const TSettings second = NewValues();
    SaveSettings(second, path_);
    const std::string secondBytes = ReadBytes(path_);
    const auto start = std::chrono::steady_clock::now();
    SaveSettings(first, path_);
    const auto saveTime = std::chrono::steady_clock::now() - start;
    const std::string firstBytes = ReadBytes(path_);
    ASSERT_NE(firstBytes.size(), secondBytes.size());

    // Kill moments spread over about four saves of the child, which saves the
    // two records in turn for as long as it lives.
    constexpr int Kills = 24;
    for (int i = 0; i < Kills; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                for (;;) {
                    SaveSettings(second, path_);
                    SaveSettings(first, path_);
                }
            } catch (...) {
                _exit(OtherError);
            }
        }
        std::this_thread::sleep_for(saveTime * i / (Kills / 4));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        const std::string bytes = ReadBytes(path_);
        ASSERT_TRUE(bytes == firstBytes || bytes == secondBytes)
            << "kill " << i << " left " << bytes.size() << " bytes, a mix or a cut-off file";
        TSettings loaded;
        ASSERT_NO_THROW(LoadSettings(loaded, path_));
        EXPECT_TRUE(loaded == (bytes == firstBytes ? first : second));

        // The temporary file of a save killed before its rename stays behind;
        // only the settings file matters here.
        for (const std::string& name : Entries(folder_))
            if (name != "sorinda.INI") fs::remove(folder_ / name);
    }
}

}  // namespace
}  // namespace sorinda
