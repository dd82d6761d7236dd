#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace sorinda::fuzz {

// A settings file in a folder of its own, made once per process and removed at
// exit; TMPDIR picks the place (a memory file system keeps the runs fast).
class TempSettingsFile {
public:
    std::string Path() const { return path_.string(); }

    // Replaces the file's contents by the bytes given.
    void Write(std::string_view bytes) const
    {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fclose(file) != 0) {
            std::perror("writing the settings file");
            std::abort();
        }
    }

    std::string Read() const
    {
        std::string bytes;
        std::FILE* file = std::fopen(path_.c_str(), "rb");
        if (!file) {
            std::perror("reading the settings file");
            std::abort();
        }
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
        std::fclose(file);
        return bytes;
    }

private:
    test::TempFolder folder_;
    std::filesystem::path path_ = folder_.Path() / "sorinda.INI";
};

}  // namespace sorinda::fuzz
