#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace sorinda::fuzz {

// A settings file in a folder of its own, made once per process and removed at
// exit; TMPDIR picks the place (a memory file system keeps the runs fast).
class TempSettingsFile {
public:
    TempSettingsFile()
    {
        const char* base = std::getenv("TMPDIR");
        std::string folder = std::string(base && *base ? base : "/tmp") + "/sorinda-fuzz-XXXXXX";
        if (!mkdtemp(folder.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder_ = folder;
        path_ = folder_ / "sorinda.INI";
    }
    ~TempSettingsFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempSettingsFile(const TempSettingsFile&) = delete;
    TempSettingsFile& operator=(const TempSettingsFile&) = delete;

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
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

}  // namespace sorinda::fuzz
