/*
 * Makes a folder and removes it with its contents, an empty path_ meaning that none was made.
 */
#include "support/temp_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <system_error>

namespace sorinda::test {

TempFolder::TempFolder()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "sorinda-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so the pattern is copied only afterwards.
    if (!error && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder()
{
    if (path_.empty()) return;
    // A read-only folder would keep what it holds.
    chmod(path_.c_str(), 0755);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace sorinda::test
