#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace sorinda::test {

// A fresh folder under TMPDIR (or /tmp), removed with all it holds when the object
// goes, even when a test left it read-only; the one way tests and fuzz targets make
// a temporary folder. Header-only, so that the fuzz targets need no test library.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorinda-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category());
        path_ = pattern;
    }
    ~TempFolder()
    {
        // A read-only folder would keep what it holds.
        chmod(path_.c_str(), 0755);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string FilePath(const std::string& name) const { return (path_ / name).string(); }
    // Where the program keeps its settings when started from this folder.
    std::string IniPath() const { return FilePath("sorinda.INI"); }

private:
    std::filesystem::path path_;
};

}  // namespace sorinda::test
