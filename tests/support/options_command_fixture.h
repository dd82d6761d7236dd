#pragma once

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "core/settings/options_command.h"
#include "core/settings/settings.h"
#include "support/settings_file_test.h"

namespace sorinda::test {

// The options command run against a settings file of its own, whoever answers
// its questions: the settings it leaves, the file it writes, the repaints it asks.
class OptionsCommandFixture : public SettingsFileTest {
protected:
    // Runs the command; `repaint` runs at each repaint, after it is counted.
    void RunCommand(OptionsQuestions& questions, const std::function<void()>& repaint = {})
    {
        RunOptionsCommand(settings_, questions, path_, [&] {
            ++redraws_;
            if (repaint) repaint();
        });
    }

    // The file's bytes; nothing when there is no file.
    std::optional<std::string> FileBytes() const
    {
        std::ifstream file(path_, std::ios::binary);
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    TSettings Reloaded() const
    {
        TSettings loaded;
        LoadSettings(loaded, path_);
        return loaded;
    }

    TSettings settings_ = DefaultSettings();
    int redraws_ = 0;
};

}  // namespace sorinda::test
