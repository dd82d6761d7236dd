// A shared computer: the settings folder may be writable by pupils, and root
// may save. A link that someone else could have made is never read or written
// through; a save writes nothing outside the folder that holds the file; and
// no save's clean-up can remove the new file of a save that is running.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
#include "support/temp_folder.h"

namespace sorinda {
namespace {

using namespace test;

const std::string Secret = "root:$y$j9T$secret:19000:0:99999:7:::\n";
const std::string SettingsFile = "[Window]\r\nWinMax=0\r\n";

// The pupil: nobody when we are root, else ourselves.
uid_t Pupil() { return geteuid() == 0 ? Nobody : geteuid(); }
gid_t PupilGroup() { return geteuid() == 0 ? Nobody : getegid(); }

void MakeFolder(const fs::path& folder, mode_t mode, uid_t owner = geteuid(),
                gid_t group = getegid())
{
    fs::create_directories(folder);
    ASSERT_EQ(chown(folder.c_str(), owner, group), 0);
    ASSERT_EQ(chmod(folder.c_str(), mode), 0);
}

void MakeLink(const fs::path& target, const fs::path& at, uid_t owner = geteuid())
{
    fs::create_symlink(target, at);
    ASSERT_EQ(lchown(at.c_str(), owner, static_cast<gid_t>(-1)), 0);
}

class PlantedLinksTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Root's own: a folder only root may enter, with a file only root may read.
        MakeFolder(victim_, 0700);
        ASSERT_TRUE(WriteBytes(victim_ / "secret", Secret));
        ASSERT_EQ(chmod((victim_ / "secret").c_str(), 0600), 0);
        ASSERT_EQ(chmod(base_.c_str(), 0755), 0);
    }

    void ExpectVictimUntouched()
    {
        EXPECT_EQ(Entries(victim_), std::set<std::string>{"secret"});
        EXPECT_EQ(ReadBytes(victim_ / "secret"), Secret);
        EXPECT_EQ(ModeOf(victim_ / "secret"), 0600u);
    }

    TempFolder temp_;
    fs::path base_ = temp_.Path();
    fs::path victim_ = base_ / "root-only";
};

TSettings Changed()
{
    TSettings s = DefaultSettings();
    s.WinMax = true;
    return s;
}

struct Planted {
    std::string path;  // where the program looks for its settings
    std::string link;  // the link it must not follow
};

struct PlantedCase {
    const char* name;
    bool needsRoot;
    std::function<Planted(const fs::path& base, const fs::path& victim)> plant;
};

// Each planted link, read and saved through: both refused, naming the link,
// and nothing of root's is read, written or created.
TEST_F(PlantedLinksTest, ALinkSomeoneElseCouldHaveMadeIsNeverFollowed)
{
    const std::vector<PlantedCase> cases = {
        {"a pupil's link in a folder his group may write", false,
         [](const fs::path& base, const fs::path& victim) {
             MakeFolder(base / "etc", 02775, geteuid(), PupilGroup());
             MakeLink(victim / "secret", base / "etc/sorinda.INI", Pupil());
             return Planted{(base / "etc/sorinda.INI").string(),
                            (base / "etc/sorinda.INI").string()};
         }},
        {"a link in a folder everybody may write, sticky as /tmp", false,
         [](const fs::path& base, const fs::path& victim) {
             MakeFolder(base / "tmp", 01777);
             MakeLink(victim / "secret", base / "tmp/sorinda.INI", Pupil());
             return Planted{(base / "tmp/sorinda.INI").string(),
                            (base / "tmp/sorinda.INI").string()};
         }},
        {"a link to a new file in a root-only folder", false,
         [](const fs::path& base, const fs::path& victim) {
             MakeFolder(base / "etc", 02775, geteuid(), PupilGroup());
             MakeLink(victim / "x.sh", base / "etc/sorinda.INI", Pupil());
             return Planted{(base / "etc/sorinda.INI").string(),
                            (base / "etc/sorinda.INI").string()};
         }},
        {"the program's own link leading to a planted one", false,
         [](const fs::path& base, const fs::path& victim) {
             MakeFolder(base / "lib", 0755);
             MakeFolder(base / "etc", 02775, geteuid(), PupilGroup());
             MakeLink("../etc/sorinda.INI", base / "lib/sorinda.INI");
             MakeLink(victim / "secret", base / "etc/sorinda.INI", Pupil());
             return Planted{(base / "lib/sorinda.INI").string(),
                            (base / "etc/sorinda.INI").string()};
         }},
        {"a planted link in place of a folder on the way", false,
         [](const fs::path& base, const fs::path& victim) {
             MakeFolder(base / "usb", 0777);
             MakeLink(victim, base / "usb/sorinda", Pupil());
             return Planted{(base / "usb/sorinda/secret").string(),
                            (base / "usb/sorinda").string()};
         }},
        {"root's program copied into a pupil's folder", true,
         [](const fs::path& base, const fs::path& victim) {
             MakeFolder(base / "home", 0755, Nobody, Nobody);
             MakeLink(victim / "secret", base / "home/sorinda.INI", Nobody);
             return Planted{(base / "home/sorinda.INI").string(),
                            (base / "home/sorinda.INI").string()};
         }},
        {"a pupil's link in a folder only root may write", true,
         [](const fs::path& base, const fs::path& victim) {
             MakeFolder(base / "lib", 0755);
             MakeLink(victim / "secret", base / "lib/sorinda.INI", Nobody);
             return Planted{(base / "lib/sorinda.INI").string(),
                            (base / "lib/sorinda.INI").string()};
         }},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && geteuid() != 0) continue;
        TempFolder place;
        const Planted planted = c.plant(place.Path(), victim_);
        const std::string reason = planted.link + " はほかのユーザーが作れたリンクです";

        TSettings loaded;
        try {
            LoadSettings(loaded, planted.path);
            ADD_FAILURE() << "read through the link";
        } catch (const EIniReadError& error) {
            EXPECT_EQ(std::string(error.what()),
                      planted.path + " を読み込めません (" + reason + ")");
        }
        try {
            SaveSettings(Changed(), planted.path);
            ADD_FAILURE() << "saved through the link";
        } catch (const EIniFileException& error) {
            EXPECT_EQ(std::string(error.what()),
                      planted.path + " に書き込めません (" + reason + ")");
        }
        EXPECT_TRUE(fs::is_symlink(planted.link));
        ExpectVictimUntouched();
    }
}

// The package's layout: its link, ours in a folder only we may write, leads to
// the file in a folder the pupils' group may write. It is followed, the file
// there is replaced and keeps its group, and the link stays.
TEST_F(PlantedLinksTest, TheProgramsOwnLinkIntoASharedFolderIsFollowed)
{
    MakeFolder(base_ / "lib", 0755);
    MakeFolder(base_ / "etc", 02775, geteuid(), PupilGroup());
    MakeLink("../etc/sorinda.INI", base_ / "lib/sorinda.INI");
    const fs::path file = base_ / "etc/sorinda.INI";
    ASSERT_TRUE(WriteBytes(file, "; school\r\n" + SettingsFile));
    ASSERT_EQ(chown(file.c_str(), geteuid(), PupilGroup()), 0);
    ASSERT_EQ(chmod(file.c_str(), 0664), 0);
    const std::string path = (base_ / "lib/sorinda.INI").string();

    SaveSettings(Changed(), path);
    TSettings loaded;
    LoadSettings(loaded, path);
    EXPECT_TRUE(loaded.WinMax);
    EXPECT_TRUE(ReadBytes(file).starts_with("; school\r\n[Window]\r\nWinMax=1\r\n"));
    EXPECT_EQ(fs::read_symlink(path), "../etc/sorinda.INI");
    EXPECT_EQ(Entries(base_ / "etc"), std::set<std::string>{"sorinda.INI"});
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, PupilGroup());
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// A pupil who may not write the file is told which file that is: the one the
// administrator edits, not the link the program found it by.
TEST_F(PlantedLinksTest, ARefusedSaveThroughTheProgramsLinkNamesTheFileItWouldReplace)
{
    MakeFolder(base_ / "lib", 0755);
    MakeFolder(base_ / "etc", 0755);
    MakeLink("../etc/sorinda.INI", base_ / "lib/sorinda.INI");
    const fs::path file = base_ / "etc/sorinda.INI";
    ASSERT_TRUE(WriteBytes(file, SettingsFile));
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    const std::string path = (base_ / "lib/sorinda.INI").string();
    EXPECT_EQ(InChild([&] {
                  try {
                      SaveSettings(Changed(), path);
                      return int(Saved);
                  } catch (const EIniFileException& error) {
                      return error.what() == file.string() + " に書き込めません"
                                 ? int(Refused)
                                 : int(WrongMessage);
                  }
              }),
              Refused);
    EXPECT_EQ(ReadBytes(file), SettingsFile);
}

// A pupil swaps the settings file in a loop between a file of his own (so
// that the read before the save succeeds) and links into root's folder (so
// that the write would land there), while root saves again and again.
TEST_F(PlantedLinksTest, APupilSwappingLinksDuringRootsSavesReachesNothingOfRoots)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as root while nobody swaps";
    const fs::path etc = base_ / "etc";
    MakeFolder(etc, 0777);
    const std::string path = (etc / "sorinda.INI").string();
    ASSERT_TRUE(WriteBytes(path, SettingsFile));

    const pid_t pupil = fork();
    ASSERT_GE(pupil, 0);
    if (pupil == 0) {
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(NoPrivilegeDrop);
        const fs::path own = etc / "own.tmp";
        const fs::path link = etc / "link.tmp";
        for (int i = 0;; ++i) {
            std::error_code ignored;
            WriteBytes(own, SettingsFile);
            fs::rename(own, path, ignored);
            fs::create_symlink(victim_ / (i % 2 ? "x.sh" : "secret"), link, ignored);
            fs::rename(link, path, ignored);
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int i = 0; i < 400 && std::chrono::steady_clock::now() < deadline; ++i) {
        try {
            SaveSettings(Changed(), path);
        } catch (const EIniFileException&) {
        }
    }
    ASSERT_EQ(kill(pupil, SIGKILL), 0);
    ASSERT_EQ(waitpid(pupil, nullptr, 0), pupil);
    ExpectVictimUntouched();
}

// Another save's clean-up runs at the worst moment, once the new file has its
// temporary name and before it replaces the settings file: the running save
// goes on and its file is the one that stays, whether the file system gives
// unnamed files or not.
TEST_F(PlantedLinksTest, ACleanUpDuringASaveLeavesItsNewFileAlone)
{
    const std::string path = (base_ / "sorinda.INI").string();
    static std::string settingsPath;
    settingsPath = path;
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed first" : "named at once");
        ASSERT_TRUE(WriteBytes(path, SettingsFile));
        static SaveTestHooks hooks;
        hooks = {unnamed, [](const std::string&) {
                     // The other save, without hooks of its own.
                     SetSaveTestHooks({hooks.unnamedFiles, nullptr});
                     SaveSettings(DefaultSettings(), settingsPath);
                 }};
        SetSaveTestHooks(hooks);
        EXPECT_NO_THROW(SaveSettings(Changed(), path));
        SetSaveTestHooks({});
        TSettings loaded;
        LoadSettings(loaded, path);
        EXPECT_TRUE(loaded.WinMax);
        EXPECT_EQ(Entries(base_), (std::set<std::string>{"root-only", "sorinda.INI"}));
    }
}

// In a folder where files may only be added, a save that could never rename
// its new file over the old one nor remove it makes none, and says why.
TEST_F(PlantedLinksTest, AnAppendOnlyFolderRefusesTheSaveAndGetsNothingNew)
{
    const fs::path folder = base_ / "append";
    MakeFolder(folder, 0755);
    const std::string path = (folder / "sorinda.INI").string();
    ASSERT_TRUE(WriteBytes(path, SettingsFile));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        close(fd);
        GTEST_SKIP() << "the file system has no append-only folders";
    }
    const int plain = flags;
    flags |= FS_APPEND_FL;
    if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
        close(fd);
        GTEST_SKIP() << "marking a folder append-only needs CAP_LINUX_IMMUTABLE";
    }
    const struct Unmark {
        int fd;
        int flags;
        ~Unmark()
        {
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
            close(fd);
        }
    } unmark{fd, plain};

    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            SaveSettings(Changed(), path);
            ADD_FAILURE() << "saved into an append-only folder";
        } catch (const EIniFileException& error) {
            EXPECT_EQ(std::string(error.what()),
                      path + " に書き込めません (フォルダには追加しかできません)");
        }
    }
    EXPECT_EQ(Entries(folder), std::set<std::string>{"sorinda.INI"});
    EXPECT_EQ(ReadBytes(path), SettingsFile);
}

}  // namespace
}  // namespace sorinda
