#pragma once

#include <filesystem>
#include <string>

namespace sorinda::test {

// A folder of one test's own in the system's temporary folder, removed with all it
// holds when it goes, even when the test left it read-only.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // False when the folder could not be made; a test asserts this before using it.
    bool IsValid() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }
    std::string FilePath(const std::string& name) const { return (path_ / name).string(); }
    // Where the program keeps its settings when started from this folder.
    std::string IniPath() const { return FilePath("sorinda.INI"); }

private:
    std::filesystem::path path_;
};

}  // namespace sorinda::test
