// Files that list the settings outside the program are checked against the
// settings table: the packaged default file, which must stay byte for byte as it
// ships, and the end-to-end tests' settings writer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "core/settings/setting_table.h"
#include "save_helpers.h"
#include "support/settings_file_test.h"

namespace sorinda {
namespace {

using namespace test;

// Every setting at its value in `settings`, in the table's order under its
// section, CRLF line ends, as a first save writes them; a fresh install holds no
// credential, so the file has no credential line.
std::string FileWithoutCredential(const TSettings& settings)
{
    std::string file;
    std::string_view section;
    for (const SettingEntry& entry : SettingTable) {
        if (std::holds_alternative<CredentialSetting>(entry.kind)) continue;
        if (section != entry.section) {
            section = entry.section;
            file += "[" + std::string(section) + "]\r\n";
        }
        file += std::string(entry.key) + "=" + SettingText(entry, settings) + "\r\n";
    }
    return file;
}

class SettingsListsTest : public SettingsFileTest {};

TEST_F(SettingsListsTest, ThePackagedFileHoldsEverySettingButTheCredentialAtItsDefault)
{
    const std::string packaged = ReadBytes(SORINDA_SOURCE_DIR "/packaging/sorinda.INI");
    ASSERT_FALSE(packaged.empty());
    EXPECT_EQ(packaged, FileWithoutCredential(DefaultSettings()));
}

TEST_F(SettingsListsTest, TheEndToEndSettingsWriterWritesTheDefaultsButTheBackground)
{
    const std::string command = "bash -c 'source \"$0\" && e2e_ini \"$1\" 0x00336699' '" +
                                std::string(SORINDA_SOURCE_DIR "/tests/e2e/lib.sh") + "' '" +
                                path_ + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    TSettings expected = DefaultSettings();
    expected.ColorGBack = 0x00336699;
    EXPECT_EQ(ReadBytes(path_), FileWithoutCredential(expected));
}

}  // namespace
}  // namespace sorinda
