// Saving the settings when the machine gets in the way: a read-only file, a
// folder without write permission, a full disk and a process killed in the
// middle of a save; one table of the refused saves. Afterwards the file holds the old bytes or the
// new bytes, never a mix or a cut-off file, and it loads.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/base/errors.h"
#include "core/settings/settings.h"
#include "save_helpers.h"
#include "support/settings_builders.h"
#include "support/settings_file_test.h"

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
    TSettings s = EveryFieldDiffers(OldValues());
    s.KanriPass = "$argon2id$v=19$m=65536,t=2,p=1$" + std::string(200, 'h');
    return s;
}

class SaveFaultsTest : public SettingsFileTest {
protected:
    void SetUp() override
    {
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

// Saves the machine refuses, each in a child process: the old file stays as it
// was, byte for byte and with its mode, and nothing is left beside it. A
// file-size limit makes every write past it fail with EFBIG, as a full disk
// does: wherever the new bytes stop, the old file must stay whole.
TEST_F(SaveFaultsTest, ARefusedWriteKeepsTheOldFile)
{
    const std::size_t newSize = NewFileSize(folder_);
    ASSERT_GT(newSize, OldFile.size());
    struct Case {
        std::string name;
        mode_t fileMode;
        mode_t folderMode;
        bool asNobody;
        // In the child, before the save: false when the machine is not as the case needs.
        std::function<bool()> prepare;
    };
    std::vector<Case> cases = {
        {"a read-only file", 0444, 0755, true,
         [&] { return access(path_.c_str(), R_OK) == 0 && access(folder_.c_str(), W_OK) == 0; }},
        {"a folder without write permission", 0644, 0555, true,
         [&] {
             return access(path_.c_str(), R_OK | W_OK) == 0 && access(folder_.c_str(), W_OK) != 0;
         }},
    };
    for (const std::size_t limit :
         {std::size_t{0}, std::size_t{1}, std::size_t{100}, OldFile.size(), newSize - 1})
        cases.push_back(
            {"a file size limit of " + std::to_string(limit), 0644, 0755, false, [limit] {
                 signal(SIGXFSZ, SIG_IGN);
                 const rlimit rl{limit, limit};
                 return setrlimit(RLIMIT_FSIZE, &rl) == 0;
             }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chmod(path_.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder_.c_str(), c.folderMode), 0);
        const int outcome =
            InChild([&] { return c.prepare() ? TrySave(NewValues(), path_) : int(SetupWrong); },
                    c.asNobody);
        ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
        EXPECT_EQ(outcome, Refused);
        EXPECT_EQ(ModeOf(path_), c.fileMode);
        ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
        ExpectUntouched();
    }
}

TEST_F(SaveFaultsTest, ADiskWithRoomForExactlyTheNewFileTakesTheSave)
{
    const std::size_t newSize = NewFileSize(folder_);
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
TEST_F(SaveFaultsTest, AFullFileSystemKeepsTheOldFile)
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

// What saves killed before their rename leave beside the file: the next save
// removes exactly those, and nothing that only looks like them.
TEST_F(SaveFaultsTest, TheNextSaveRemovesTheTemporaryFilesOfKilledSaves)
{
    const fs::path outside = folder_ / "outside";
    fs::create_directory(outside);
    ASSERT_TRUE(WriteBytes(outside / "kept", "mine"));
    const std::set<std::string> leftovers = {".sorinda.INI.a1B2c3", ".sorinda.INI.ZZZZZZ",
                                             ".sorinda.INI.000000"};
    for (const std::string& name : leftovers)
        ASSERT_TRUE(WriteBytes(folder_ / name, OldFile + "[Kanri]\r\nKanriPass=$argon2id$\r\n"));
    std::set<std::string> lookAlikes = {
        ".sorinda.INI.a1B2c",    // one letter short
        ".sorinda.INI.a1B2c3d",  // one too many
        ".sorinda.INI.a1-2c3",   // not a letter or digit
        "sorinda.INI.a1B2c3",    // no leading dot
        ".sorinda.ini.a1B2c3",   // another file's
        ".other.INI.a1B2c3",
    };
    for (const std::string& name : lookAlikes) ASSERT_TRUE(WriteBytes(folder_ / name, "x"));
    // Of our pattern, but no regular file, or one a running save holds.
    fs::create_symlink("outside/kept", folder_ / ".sorinda.INI.Link01");
    fs::create_directory_symlink("outside", folder_ / ".sorinda.INI.Link02");
    fs::create_directory(folder_ / ".sorinda.INI.Dir012");
    ASSERT_EQ(mkfifo((folder_ / ".sorinda.INI.Fifo01").c_str(), 0644), 0);
    ASSERT_TRUE(WriteBytes(folder_ / ".sorinda.INI.Busy01", "half"));
    const int busy = open((folder_ / ".sorinda.INI.Busy01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(flock(busy, LOCK_EX), 0);
    lookAlikes.insert({".sorinda.INI.Link01", ".sorinda.INI.Link02", ".sorinda.INI.Dir012",
                       ".sorinda.INI.Fifo01", ".sorinda.INI.Busy01", "outside", "sorinda.INI"});

    EXPECT_EQ(InChild([&] { return TrySave(NewValues(), path_); }, false), Saved);
    close(busy);
    EXPECT_EQ(Entries(folder_), lookAlikes);
    EXPECT_EQ(Entries(outside), std::set<std::string>{"kept"});
    EXPECT_EQ(ReadBytes(outside / "kept"), "mine");
    TSettings loaded;
    LoadSettings(loaded, path_);
    EXPECT_TRUE(loaded == NewValues());
}

// A 0666 file of root's group lp, saved by an ordinary user who belongs to lp:
// the group stays; the owner becomes the saver, since only root may give a
// file away. Saved by root, a file keeps its owner and group.
TEST_F(SaveFaultsTest, ASaveKeepsTheGroupAndOwnerItMayKeep)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to root:lp";
    constexpr gid_t Lp = 7;
    ASSERT_EQ(chown(path_.c_str(), 0, Lp), 0);
    ASSERT_EQ(chmod(path_.c_str(), 0666), 0);
    const int outcome = InChild(
        [&] {
            const gid_t groups[] = {Lp};
            if (setgroups(1, groups) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
                return int(NoPrivilegeDrop);
            return TrySave(NewValues(), path_);
        },
        false);
    EXPECT_EQ(outcome, Saved);
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, Lp);
    EXPECT_EQ(st.st_mode & 07777, 0666u);

    ASSERT_EQ(chown(path_.c_str(), Nobody, Lp), 0);
    EXPECT_EQ(InChild([&] { return TrySave(OldValues(), path_); }, false), Saved);
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, Lp);
}

// A file large enough that writing it takes a while: many lines of the school's own.
std::string LargeFile()
{
    std::string bytes = "[Notes]\r\n";
    for (int i = 0; bytes.size() < 1'000'000; ++i)
        bytes += "note" + std::to_string(i) + "=" + std::string(60, 'a' + i % 26) + "\r\n";
    return bytes + OldFile;
}

// Whether the process holds a file open in the folder other than the settings
// file: a save's new file, named or not yet.
bool HoldsNewFile(pid_t pid, const fs::path& folder)
{
    const std::string inside = folder.string() + "/";
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(fd.path(), error).string();
        if (target.starts_with(inside) && target != inside + "sorinda.INI") return true;
    }
    return false;
}

// Kills at moments spread over the child's saves, and every other one aimed at
// the moment it holds its new file. The child counts the saves it begins and
// ends in memory shared with us, so each kill is known to have landed inside a
// save or between two; one that landed after the new file got its temporary
// name and before the rename leaves that file, which the next save must
// remove. The test stops once enough kills hit the new file's writing.
TEST_F(SaveFaultsTest, AProcessKilledDuringTheSaveLeavesTheOldOrTheNewFile)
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

    void* shared = mmap(nullptr, 2 * sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* begun = new (shared) std::atomic<int>(0);
    auto* ended = new (begun + 1) std::atomic<int>(0);

    constexpr int Wanted = 8;
    constexpr int MaxKills = 300;
    int kills = 0;
    int insideSave = 0;
    int insideWrite = 0;
    for (; kills < MaxKills && insideWrite < Wanted; ++kills) {
        *begun = 0;
        *ended = 0;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                for (;;)
                    for (const TSettings* s : {&second, &first}) {
                        ++*begun;
                        SaveSettings(*s, path_);
                        ++*ended;
                    }
            } catch (...) {
                _exit(OtherError);
            }
        }
        if (kills % 2 == 0) {
            while (*begun == 0) std::this_thread::yield();
            std::this_thread::sleep_for(saveTime * (kills % 9) / 4);
        } else {
            // Aimed: at once when a save holds its new file.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!HoldsNewFile(pid, folder_) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            insideWrite += std::chrono::steady_clock::now() < deadline;
        }
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        const bool inSave = *begun != *ended;
        insideSave += inSave;

        const std::string bytes = ReadBytes(path_);
        ASSERT_TRUE(bytes == firstBytes || bytes == secondBytes)
            << "kill " << kills << " left " << bytes.size() << " bytes, a mix or a cut-off file";
        TSettings loaded;
        ASSERT_NO_THROW(LoadSettings(loaded, path_));
        EXPECT_TRUE(loaded == (bytes == firstBytes ? first : second));

        std::set<std::string> left = Entries(folder_);
        left.erase("sorinda.INI");
        if (!left.empty()) {
            ASSERT_TRUE(inSave) << "a temporary file outside any save";
            ASSERT_EQ(left.size(), 1u) << "more than one save's temporary file";
            SaveSettings(first, path_);
            ASSERT_EQ(Entries(folder_), std::set<std::string>{"sorinda.INI"})
                << "kill " << kills << ": the next save left the killed save's temporary file";
        }
    }
    munmap(shared, 2 * sizeof(std::atomic<int>));
    EXPECT_GE(insideWrite, Wanted)
        << kills << " kills, " << insideSave << " inside a save: too few hit its write";
}

}  // namespace
}  // namespace sorinda
