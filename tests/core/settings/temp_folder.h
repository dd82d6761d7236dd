#pragma once

// A fresh folder for each test, removed with all it holds afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace sorinda::test {

class TempFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "sorinda-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = (folder_ / "sorinda.INI").string();
    }
    void TearDown() override
    {
        if (folder_.empty()) return;
        // A test may have left the folder read-only, which would keep its contents.
        chmod(folder_.c_str(), 0755);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    // The settings file in the folder; the test creates it if it needs one.
    std::string path_;
};

}  // namespace sorinda::test
