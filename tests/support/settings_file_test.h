#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace sorinda::test {

// A test with a fresh folder of its own and the path of a settings file in it,
// which the test creates if it needs one.
class SettingsFileTest : public testing::Test {
protected:
    TempFolder temp_;
    std::filesystem::path folder_ = temp_.Path();
    std::string path_ = (folder_ / "sorinda.INI").string();
};

}  // namespace sorinda::test
