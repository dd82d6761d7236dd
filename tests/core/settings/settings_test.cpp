/*
 * Checks loading, saving and the colour text conversions against real files in a folder of the
 * fixture. Loads that look for defaults start from a record unlike them, so a field the load skips
 * shows its old value. Saves are compared byte for byte or loaded back. Where permissions decide
 * the result, the save runs in a child process that gives up root, and its exit code tells the
 * parent how it ended; the parent keeps its rights, so it can restore modes and look at the folder
 * afterwards.
 */
#include "core/settings/settings.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "core/base/errors.h"
#include "core/settings/setting_table.h"
#include "save_helpers.h"
#include "support/settings_builders.h"
#include "support/settings_file_test.h"

namespace sorinda {
namespace {

using namespace test;

// What a first save of the defaults writes.
const std::string DefaultFile =
    "[Color]\r\nGBack=clBlack\r\nGLine1=0x00A00000\r\nGLine2=clNavy\r\nGXYLine=clWhite\r\n"
    "GMem=clWhite\r\n[Size]\r\nGLine1=1\r\nGLine2=1\r\nGXYLine=1\r\nPlotLine=1\r\n[Window]\r\n"
    "WinMax=0\r\nInputAssist=0\r\n[Kanri]\r\nisKanriPass=0\r\nKanriPass=\r\n";

// A record whose every field differs from its missing-key value.
TSettings Sentinel() { return EveryFieldDiffers(DefaultSettings()); }

// A folder of its own that an unprivileged child can reach: when the tests
// run as root it belongs to nobody.
class SettingsTest : public SettingsFileTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
        // A save needs write permission on the folder as well as on the file, so a child that has
        // become nobody could not save into a folder owned by root.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(folder_.c_str(), Nobody, Nobody), 0);
        }
    }

    // A file that nobody (or, not as root, we) owns.
    void Create(const fs::path& path, std::string_view bytes, mode_t mode)
    {
        WriteBytes(path, bytes);
        // The umask trims the mode of a file as it is created, so the exact mode is set
        // afterwards.
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
        }
    }

    // The record is taken by value and handed back, so a caller chooses what the fields hold
    // before the load and can see which ones it overwrote.
    TSettings Load(TSettings settings = {})
    {
        LoadSettings(settings, path_);
        return settings;
    }
};

// Each file is loaded over Sentinel and compared with the defaults plus the case's changes. A key
// the file lacks must therefore bring its default, not leave the old value standing.
TEST_F(SettingsTest, LoadingFollowsTheFileTextForms)
{
    using Adjust = std::function<void(TSettings&)>;
    struct Case {
        const char* what;
        std::string file;
        Adjust adjust;
    };
    // A width or boolean that cannot be read as a number quietly takes its default, unlike a bad
    // colour, which throws. Any of 1, 2, -1 and 0x1 means true, while yes, true and an empty value
    // give false.
    const Case cases[] = {
        {"empty file", "", [](TSettings&) {}},
        {"colour names in any case, names and values with blanks",
         "[ color ]\r\n gback = CLNAVY \r\nGLINE1=clnavy\r\ngxyline=\tclNavy \r\n",
         [](TSettings& s) { s.ColorGBack = s.ColorGLine1 = s.ColorGXYLine = 0x00800000; }},
        {"hexadecimal prefixes and decimal",
         "[Color]\r\nGBack=$00A00000\r\nGLine1=0x00a00000\r\nGLine2=x00A00000\r\nGXYLine="
         "10485760\r\n"
         "GMem=0X00a00000\r\n",
         [](TSettings& s) {
             // The five spellings are one number: 0xA0 is 160, and 160 * 65536 is 10485760.
             s.ColorGBack = s.ColorGLine1 = s.ColorGLine2 = s.ColorGXYLine = s.ColorGMem =
                 0x00A00000;
         }},
        {"system colours and 32-bit patterns",
         "[Color]\r\nGBack=clBtnFace\r\nGLine1=0xFFFFFFFF\r\nGLine2=$80000000\r\nGXYLine=-"
         "2147483648\r\n"
         "GMem=  +0000000000000000000042\r\n",
         [](TSettings& s) {
             // Colours are signed 32-bit values, so patterns from 0x80000000 up come out negative:
             // 0xFFFFFFFF is -1, and $80000000 equals -2147483648. The many leading zeros before
             // 42 do not count as overflow.
             s.ColorGBack = static_cast<TColor>(0x8000000F);
             s.ColorGLine1 = -1;
             s.ColorGLine2 = s.ColorGXYLine = INT32_MIN;
             s.ColorGMem = 42;
         }},
        {"widths (1)", "[Size]\r\nGLine1=0x3\r\nGLine2=$3\r\nGXYLine=3.0\r\nPlotLine=-2\r\n",
         [](TSettings& s) {
             s.SizeGLine1 = 3;
             s.SizeGLine2 = 3;
             // 3.0 is no integer, so the default 1 applies; -2 below is kept, since loading does
             // not clamp widths.
             s.SizeGXYLine = 1;
             s.SizePlotLine = -2;
         }},
        {"widths (2)", "[Size]\r\nGLine1=\r\nGLine2=99\r\nGXYLine=2147483648\r\nPlotLine=0\r\n",
         [](TSettings& s) {
             // The empty GLine1 and 2147483648, one more than a signed 32-bit value can hold, both
             // fall back to 1 and need no change here. 99 and 0 are taken as they stand.
             s.SizeGLine2 = 99;
             s.SizePlotLine = 0;
         }},
        {"colour and width keys of the same name stay apart",
         "[Size]\r\nGLine1=5\r\n[Color]\r\nGLine1=clRed\r\n",
         [](TSettings& s) {
             // A key is found by its section and name together, and the order of the sections in
             // the file does not matter.
             s.SizeGLine1 = 5;
             s.ColorGLine1 = 0x000000FF;
         }},
        {"booleans 1, 2, -1",
         "[Window]\r\nWinMax=1\r\nInputAssist=2\r\n[Kanri]\r\nisKanriPass=-1\r\n",
         [](TSettings& s) { s.WinMax = s.InputAssist = s.isKanriPass = true; }},
        {"booleans 0x1, 0, yes",
         "[Window]\r\nWinMax=0x1\r\nInputAssist=0\r\n[Kanri]\r\nisKanriPass=yes\r\n",
         [](TSettings& s) { s.WinMax = true; }},
        {"booleans true, empty", "[Window]\r\nWinMax=true\r\nInputAssist=\r\n", [](TSettings&) {}},
        {"credential taken as it stands",
         "[Kanri]\r\nKanriPass= $argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA \r\n",
         [](TSettings& s) { s.KanriPass = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"; }},
        {"credential in CP932 bytes", "[Kanri]\r\nKanriPass=\x83\x5C\x8D\x82\r\n",
         [](TSettings& s) { s.KanriPass = "\x83\x5C\x8D\x82"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path_, c.file);
        TSettings expected = DefaultSettings();
        c.adjust(expected);
        EXPECT_EQ(Describe(Load(Sentinel())), Describe(expected));
    }
}

// Colours are read in the order GBack, GLine1, GLine2, GXYLine, GMem, and each is stored before
// the next is read. The exception leaves the record half loaded: new values up to the bad key, old
// ones from there on.
TEST_F(SettingsTest, ABadColourStopsLoadingWithTheEarlierFieldsStored)
{
    using Adjust = std::function<void(TSettings&)>;
    struct Case {
        std::string file;
        const char* message;
        Adjust adjust;  // what was stored before the bad colour
    };
    const Case cases[] = {
        {"[Color]\r\nGBack=\r\n", "'' は整数ではありません", [](TSettings&) {}},
        {"[Color]\r\nGBack=  \r\n", "'' は整数ではありません", [](TSettings&) {}},
        {"[Color]\r\nGLine1=clRed\r\nGLine2=12 34\r\n", "'12 34' は整数ではありません",
         [](TSettings& s) {
             // GBack is missing from this file, yet it comes before the bad GLine2, so its default
             // black is already stored.
             s.ColorGBack = 0;
             s.ColorGLine1 = 0xFF;
         }},
        {"[Color]\r\nGXYLine=0x100000000\r\n", "'0x100000000' は整数ではありません",
         [](TSettings& s) {
             // 0x100000000 needs 33 bits, one more than a colour has. The three colours before
             // GXYLine have taken their defaults by then.
             s.ColorGBack = 0;
             s.ColorGLine1 = 0x00A00000;
             s.ColorGLine2 = 0x00800000;
         }},
        {"[Color]\r\nGMem=1.5\r\n", "'1.5' は整数ではありません",
         [](TSettings& s) {
             // GMem is the last colour, so the other four are stored, while the widths, flags and
             // credential still hold their old values.
             s.ColorGBack = 0;
             s.ColorGLine1 = 0x00A00000;
             s.ColorGLine2 = 0x00800000;
             s.ColorGXYLine = 0x00FFFFFF;
         }},
        {"[Color]\r\nGBack=\x90\xD4\r\n", "'赤' は整数ではありません", [](TSettings&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteBytes(path_, c.file);
        TSettings loaded = Sentinel();
        try {
            LoadSettings(loaded, path_);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            // The message quotes the value without its outer blanks, so a value of two blanks
            // reads as ''. The CP932 bytes 90 D4 have to appear as 赤.
            EXPECT_STREQ(e.what(), c.message);
        }
        // Starting from Sentinel rather than the defaults proves that the bad field and those
        // after it were not touched.
        TSettings expected = Sentinel();
        c.adjust(expected);
        EXPECT_EQ(Describe(loaded), Describe(expected));
    }
}

TEST_F(SettingsTest, AMissingFileGivesTheDefaultsAndIsNotCreated)
{
    // A missing file is no error and loads like an empty one, replacing whatever the record held.
    EXPECT_EQ(Describe(Load(Sentinel())), Describe(DefaultSettings()));
    EXPECT_TRUE(Entries(folder_).empty());
}

TEST_F(SettingsTest, AFirstSaveWritesTheFourSectionsInOrder)
{
    SaveSettings(DefaultSettings(), path_);
    // The credential key is written even when its value is empty.
    EXPECT_EQ(ReadBytes(path_), DefaultFile);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"sorinda.INI"});
}

TEST_F(SettingsTest, EveryFieldSurvivesASaveAndALoad)
{
    TSettings s;
    // The colours mix values that are written by name, such as clBtnFace, clNone and clDefault,
    // with values that have no name and are written in hexadecimal, so both forms make the round
    // trip.
    s.ColorGBack = static_cast<TColor>(0x8000000F);
    s.ColorGLine1 = -1;
    s.ColorGLine2 = 0x1FFFFFFF;
    s.ColorGXYLine = 0x00123456;
    s.ColorGMem = 0x20000000;
    // These widths lie far outside 1 to 5; neither saving nor loading may pull them into a range.
    s.SizeGLine1 = -2;
    s.SizeGLine2 = 99;
    s.SizeGXYLine = INT32_MIN;
    s.SizePlotLine = 5;
    s.WinMax = true;
    s.InputAssist = false;
    s.isKanriPass = true;
    s.KanriPass = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
    SaveSettings(s, path_);
    EXPECT_EQ(Describe(Load()), Describe(s));
    // The value holds an equals sign and the byte 5C, a backslash in ASCII but here the second
    // half of a CP932 character. Just the first equals sign of the line may split it, and no byte
    // may be treated as an escape.
    s.KanriPass = "\x83\x5C=\x8D\x82";
    SaveSettings(s, path_);
    EXPECT_EQ(Describe(Load()), Describe(s));
}

// One setting away from its default changes its own line of a first save and
// nothing else, and loads back into its own field.
TEST_F(SettingsTest, EachSettingHasItsOwnKey)
{
    struct Case {
        const char* defaultLine;
        const char* changedLine;
        std::function<void(TSettings&)> change;
    };
    const Case cases[] = {
        {"GBack=clBlack", "GBack=clRed", [](TSettings& s) { s.ColorGBack = 0x000000FF; }},
        {"GLine1=0x00A00000", "GLine1=0x00123456",
         [](TSettings& s) { s.ColorGLine1 = 0x00123456; }},
        {"GLine2=clNavy", "GLine2=clBtnFace",
         [](TSettings& s) { s.ColorGLine2 = static_cast<TColor>(0x8000000F); }},
        {"GXYLine=clWhite", "GXYLine=0xFFFFFFFF", [](TSettings& s) { s.ColorGXYLine = -1; }},
        {"GMem=clWhite", "GMem=clNone", [](TSettings& s) { s.ColorGMem = 0x1FFFFFFF; }},
        {"GLine1=1", "GLine1=2", [](TSettings& s) { s.SizeGLine1 = 2; }},
        {"GLine2=1", "GLine2=0", [](TSettings& s) { s.SizeGLine2 = 0; }},
        {"GXYLine=1", "GXYLine=-3", [](TSettings& s) { s.SizeGXYLine = -3; }},
        {"PlotLine=1", "PlotLine=2147483647", [](TSettings& s) { s.SizePlotLine = INT32_MAX; }},
        {"WinMax=0", "WinMax=1", [](TSettings& s) { s.WinMax = true; }},
        {"InputAssist=0", "InputAssist=1", [](TSettings& s) { s.InputAssist = true; }},
        {"isKanriPass=0", "isKanriPass=1", [](TSettings& s) { s.isKanriPass = true; }},
        {"KanriPass=", "KanriPass=\x83\x5C", [](TSettings& s) { s.KanriPass = "\x83\x5C"; }},
    };
    // A new entry in the settings table stops the test here until it gets a case of its own.
    ASSERT_EQ(std::size(cases), std::size(SettingTable)) << "a setting without a case";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changedLine);
        // The line ends on both sides make the search match a whole line. Without them, KanriPass=
        // would also be found inside isKanriPass=0.
        const std::string from = "\r\n" + std::string(c.defaultLine) + "\r\n";
        const std::size_t at = DefaultFile.find(from);
        ASSERT_NE(at, std::string::npos);
        // GLine1, GLine2 and GXYLine occur under both [Color] and [Size], so a second match would
        // leave it open which section the replacement below changes.
        ASSERT_EQ(DefaultFile.find(from, at + 1), std::string::npos);
        std::string expectedFile = DefaultFile;
        expectedFile.replace(at, from.size(), "\r\n" + std::string(c.changedLine) + "\r\n");

        TSettings changed = DefaultSettings();
        c.change(changed);
        // Without this, the save would update the file of the case before instead of writing a
        // first one. On the first round there is nothing to remove, which is no error.
        fs::remove(path_);
        SaveSettings(changed, path_);
        EXPECT_EQ(ReadBytes(path_), expectedFile);
        const TSettings loaded = Load(Sentinel());
        EXPECT_TRUE(loaded == changed) << Describe(loaded);
    }
}

TEST_F(SettingsTest, SavingKeepsForeignLinesAndUpdatesKeysInTheirLines)
{
    // The file mixes CRLF and LF line ends, has sections out of the usual order, lacks [Size] and
    // ends without a line end.
    WriteBytes(path_,
               "; Sorinda\r\n"
               "[Window]\r\n"
               "winmax = 1\r\n"
               "; window keys end here\r\n"
               "\r\n"
               "[Color]\r\n"
               "GBack=clRed\r\n"
               "Extra=keep me\r\n"
               "[Printer]\n"
               "Name=\x83\x5C\x83\x74\x83\x67\n"
               "[Kanri]\n"
               "KanriPass=plain\n"
               "GMem=not a colour key here");
    // WinMax stays at its default, false, so the 1 in the file must turn into 0.
    TSettings s = DefaultSettings();
    s.ColorGBack = 0x00800000;
    s.InputAssist = true;
    s.KanriPass = "$argon2id$x";
    SaveSettings(s, path_);
    // A known key keeps its text up to the equals sign, so "winmax = 1" becomes "winmax =0".
    // Missing keys follow the last key of their section, before trailing comments and blank lines,
    // and a missing section goes to the end. GMem under [Kanri] is foreign and stays. Each line
    // leaves with CRLF.
    EXPECT_EQ(ReadBytes(path_),
              "; Sorinda\r\n"
              "[Window]\r\n"
              "winmax =0\r\n"
              "InputAssist=1\r\n"
              "; window keys end here\r\n"
              "\r\n"
              "[Color]\r\n"
              "GBack=clNavy\r\n"
              "Extra=keep me\r\n"
              "GLine1=0x00A00000\r\n"
              "GLine2=clNavy\r\n"
              "GXYLine=clWhite\r\n"
              "GMem=clWhite\r\n"
              "[Printer]\r\n"
              "Name=\x83\x5C\x83\x74\x83\x67\r\n"
              "[Kanri]\r\n"
              "KanriPass=$argon2id$x\r\n"
              "GMem=not a colour key here\r\n"
              "isKanriPass=0\r\n"
              "[Size]\r\n"
              "GLine1=1\r\n"
              "GLine2=1\r\n"
              "GXYLine=1\r\n"
              "PlotLine=1\r\n");
}

TEST_F(SettingsTest, ASaveKeepsTheFilePermissionsAndOwner)
{
    // Under the common umask 022 a new file would get 0644, so 0640 shows that the mode was
    // carried over from the old file.
    Create(path_, "[Color]\r\nGBack=clRed\r\n", 0640);
    SaveSettings(DefaultSettings(), path_);
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A file newly made by root belongs to root, so this holds just when the save hands the
    // replacement to the old owner and group.
    if (geteuid() == 0) {
        EXPECT_EQ(st.st_uid, Nobody);
        EXPECT_EQ(st.st_gid, Nobody);
    }
    EXPECT_EQ(Describe(Load()), Describe(DefaultSettings()));
}

TEST_F(SettingsTest, ANewFileTakesTheModeTheUmaskAllows)
{
    // The umask belongs to the whole process, so it is put back straight after the save. A request
    // for 0666 less 027 leaves 0640.
    const mode_t old = umask(027);
    SaveSettings(DefaultSettings(), path_);
    umask(old);
    EXPECT_EQ(ModeOf(path_), 0640u);
}

// Links that only we could have made, in our own folder.
TEST_F(SettingsTest, ASymbolicLinkSurvivesAndItsTargetIsReplaced)
{
    // As root, SetUp gave the folder to nobody; this takes it back, so the folder and the links
    // made in it have the same owner. For other users it changes nothing.
    ASSERT_EQ(chown(folder_.c_str(), geteuid(), getegid()), 0);
    fs::create_directory(folder_ / "real");
    WriteBytes(folder_ / "real" / "target.INI", "; mine\r\n[Window]\r\nWinMax=0\r\n");
    // A relative link is resolved from the folder it lies in. Two hops in a row show that the save
    // follows the chain to its end, not just the first link.
    fs::create_symlink("real/target.INI", folder_ / "hop.INI");
    fs::create_symlink("hop.INI", path_);
    TSettings s = DefaultSettings();
    s.WinMax = true;
    SaveSettings(s, path_);
    // Putting the new file in place at path_ itself would turn the link into a regular file and
    // leave the target with its old contents.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(fs::read_symlink(path_), "hop.INI");
    EXPECT_EQ(fs::read_symlink(folder_ / "hop.INI"), "real/target.INI");
    const std::string written = ReadBytes(folder_ / "real" / "target.INI");
    // Just the start is compared, because the keys missing from the target are added after these
    // lines.
    EXPECT_TRUE(written.starts_with("; mine\r\n[Window]\r\nWinMax=1\r\n")) << written;
    EXPECT_EQ(Entries(folder_ / "real"), std::set<std::string>{"target.INI"});
    EXPECT_TRUE(Load().WinMax);
}

TEST_F(SettingsTest, ADanglingLinkGetsItsTargetCreated)
{
    ASSERT_EQ(chown(folder_.c_str(), geteuid(), getegid()), 0);
    fs::create_symlink("elsewhere.INI", path_);
    SaveSettings(DefaultSettings(), path_);
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Describe(Load(Sentinel())), Describe(DefaultSettings()));
    // A missing file would load as the defaults too, so this check is the one that shows the save
    // created the target.
    EXPECT_TRUE(fs::is_regular_file(folder_ / "elsewhere.INI"));
}

// Outcomes of a save in a child process, as its exit code.
int TrySave(const std::string& path)
{
    // This overload hides the one from the test namespace, which is why the call below has to name
    // that namespace.
    TSettings s = DefaultSettings();
    // The long credential makes the new file far larger than OldFile, so the two cannot be
    // mistaken for each other.
    s.KanriPass = std::string(4096, 'k');
    return test::TrySave(s, path);
}

// The comment line is foreign text a save has to keep, and clRed differs from the default clBlack,
// so the colour tells the old file from a saved one.
const std::string OldFile = "; keep\r\n[Color]\r\nGBack=clRed\r\n";

TEST_F(SettingsTest, AFolderThatCannotBeListedStillTakesTheSave)
{
    // The folder cannot be opened to flush the rename, but the new file is in place.
    Create(path_, OldFile, 0644);
    // Mode 0333 allows creating and renaming files in the folder but not opening it for reading.
    ASSERT_EQ(chmod(folder_.c_str(), 0333), 0);
    const int outcome = InChild([&] {
        // The check runs in the child, after it has given up root, since only its own rights
        // count. A wrong setup gets its own exit code and cannot pass for a result of the save.
        if (access(folder_.c_str(), W_OK) != 0 || access(folder_.c_str(), R_OK) == 0)
            return int(SetupWrong);
        return TrySave(path_);
    });
    // The folder becomes readable again before any check, so that a failed one does not leave it
    // locked.
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    EXPECT_EQ(outcome, Saved);
    // The old file said clRed; the saved defaults say clBlack.
    EXPECT_EQ(Load(Sentinel()).ColorGBack, 0x00000000);
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsLeftAsItWas)
{
    // Mode 0200 lets the owner write but not read. A save has to read the old file to keep its
    // foreign lines, so it must refuse rather than replace what it could not see.
    Create(path_, OldFile, 0200);
    const int outcome = InChild([&] {
        // The file and the folder must both be writable, so that the missing read permission is
        // the one thing that can stop the save.
        if (access(path_.c_str(), R_OK) == 0 || access(path_.c_str(), W_OK) != 0 ||
            access(folder_.c_str(), W_OK) != 0)
            return int(SetupWrong);
        return TrySave(path_);
    });
    EXPECT_EQ(outcome, Refused);
    EXPECT_EQ(ModeOf(path_), 0200u);
    // The mode is checked first because this line changes it; without read permission an ordinary
    // user could not compare the bytes.
    ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(path_), OldFile);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"sorinda.INI"});
}

TEST_F(SettingsTest, AMissingFolderIsRefused)
{
    // No child is needed, since a missing folder stops root as well. The save must not create the
    // folder either.
    EXPECT_EQ(TrySave((folder_ / "missing" / "sorinda.INI").string()), Refused);
    EXPECT_TRUE(Entries(folder_).empty());
}

TEST_F(SettingsTest, EverySettingButTheAdministratorLockTakesItsDefault)
{
    TSettings settings = Sentinel();
    ResetToDefaults(settings);
    TSettings expected = DefaultSettings();
    // Sentinel gives the same record on each call, so these two fields must still hold what they
    // had before the reset.
    expected.isKanriPass = Sentinel().isKanriPass;
    expected.KanriPass = Sentinel().KanriPass;
    EXPECT_TRUE(settings == expected) << Describe(settings);
}

TEST_F(SettingsTest, NamesAndNumbersConvertBothWays)
{
    struct Case {
        const char* text;
        TColor value;
        const char* written;
    };
    // Many spellings lead to one written form: the table's name if the value has one, otherwise 0x
    // and eight capital hexadecimal digits. So 8388608 is 0x00800000 and is written as clNavy,
    // while $80000040 has no name and stays a number.
    const Case cases[] = {
        {"clNavy", 0x00800000, "clNavy"},
        {"CLNAVY", 0x00800000, "clNavy"},
        {"8388608", 0x00800000, "clNavy"},
        {"clMoneyGreen", 0x00C0DCC0, "clMoneyGreen"},
        {"clSkyBlue", 0x00F0CAA6, "clSkyBlue"},
        {"clCream", 0x00F0FBFF, "clCream"},
        {"clMedGray", 0x00A4A0A0, "clMedGray"},
        {"clScrollBar", static_cast<TColor>(0x80000000), "clScrollBar"},
        {"clBtnFace", static_cast<TColor>(0x8000000F), "clBtnFace"},
        {"cl3DDkShadow", static_cast<TColor>(0x80000015), "cl3DDkShadow"},
        {"clMenuBar", static_cast<TColor>(0x8000001E), "clMenuBar"},
        {"clNone", 0x1FFFFFFF, "clNone"},
        {"clDefault", 0x20000000, "clDefault"},
        {"0x00A00000", 0x00A00000, "0x00A00000"},
        {"-1", -1, "0xFFFFFFFF"},
        {"$0000000000abcdef", 0x00ABCDEF, "0x00ABCDEF"},
        {"   x7fffffff", 0x7FFFFFFF, "0x7FFFFFFF"},
        {"X00a00000", 0x00A00000, "0x00A00000"},
        {"2147483647", 0x7FFFFFFF, "0x7FFFFFFF"},
        {"$80000040", static_cast<TColor>(0x80000040), "0x80000040"},
        {"+1", 1, "0x00000001"},
        {"-0", 0, "clBlack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorFromText(c.text), c.value);
        EXPECT_EQ(ColorToText(c.value), c.written);
    }
}

TEST_F(SettingsTest, TextsThatAreNoColourAreRefused)
{
    // Blanks may lead but not trail, so "clNavy " fails here although loading accepts it from a
    // file, where the value is trimmed first. A sign goes with decimal digits only. Decimal ends
    // at 2147483647, while hexadecimal may fill all 32 bits.
    const char* texts[] = {"",
                           " ",
                           "2147483648",
                           "-2147483649",
                           "0x",
                           "$",
                           "x",
                           "-$10",
                           "+x1",
                           "0x1g",
                           "1e3",
                           "12 34",
                           "1.5",
                           "clNavy ",
                           "cl Navy",
                           "0xx1",
                           "$100000000",
                           "--1",
                           "9999999999999999999999"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            ColorFromText(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            // Called directly, the conversion quotes the text unchanged, so a single blank appears
            // as ' '.
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' は整数ではありません");
        }
    }
}

TEST_F(SettingsTest, TheNameTableHasNoRepeatedNameOrValue)
{
    std::set<std::string> names;
    std::set<TColor> values;
    for (const ColorName& row : ColorNameTable) {
        std::string lower = row.name;
        // Names are matched in any case, so two that differ just in case would clash. The cast is
        // needed because tolower is undefined for negative char values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.insert(lower);
        // A value listed twice would leave it open which name is written for it.
        values.insert(row.value);
        EXPECT_EQ(ColorToText(row.value), row.name);
    }
    EXPECT_EQ(names.size(), std::size(ColorNameTable));
    EXPECT_EQ(values.size(), std::size(ColorNameTable));
}

TEST_F(SettingsTest, TheExtensionBecomesIni)
{
    struct Case {
        const char* executable;
        const char* ini;
    };
    // Just the part from the last dot of the file name is replaced: prog.tar.gz becomes
    // prog.tar.INI, and the dot in the folder a.b does not count. A bare dot at the end is an
    // empty extension and is replaced too.
    const Case cases[] = {
        {"/usr/lib/sorinda/sorinda", "/usr/lib/sorinda/sorinda.INI"},
        {"/a.b/prog", "/a.b/prog.INI"},
        {"/x/prog.exe", "/x/prog.INI"},
        {"/x/prog.tar.gz", "/x/prog.tar.INI"},
        {"/x/prog.", "/x/prog.INI"},
    };
    for (const Case& c : cases) EXPECT_EQ(IniPathFor(c.executable), c.ini) << c.executable;
}

TEST_F(SettingsTest, LiesBesideTheRunningProgram)
{
    const fs::path path = IniPath();
    EXPECT_TRUE(path.is_absolute());
    // The name comes from the running executable, here the test program itself, so renaming that
    // program means changing this line.
    EXPECT_EQ(path.filename(), "core_settings_tests.INI");
    EXPECT_TRUE(fs::is_directory(path.parent_path()));
}

}  // namespace
}  // namespace sorinda
