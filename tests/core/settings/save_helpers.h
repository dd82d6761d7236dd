#pragma once

// Files, folders and child processes for the tests that make saving fail.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/settings/settings.h"

namespace sorinda::test {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

inline mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

inline std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// How a save in a child process ended, as its exit code.
enum Outcome {
    Refused = 1,
    Saved,
    WrongMessage,
    OtherError,
    NoPrivilegeDrop,
    SetupWrong,
    Unsupported,
    FileChanged,
    DoesNotLoad,
    LeftFilesBehind,
};

// The message must name `named`: the file the save would replace, which is
// `path` unless a link leads elsewhere.
inline int TrySave(const TSettings& settings, const std::string& path, std::string named = {})
{
    if (named.empty()) named = path;
    try {
        SaveSettings(settings, path);
        return Saved;
    } catch (const EIniFileException& e) {
        // The message names the file, and may say why in parentheses.
        const std::string plain = named + " に書き込めません";
        const std::string_view message = e.what();
        return message == plain || (message.starts_with(plain + " (") && message.ends_with(")"))
                   ? Refused
                   : WrongMessage;
    } catch (...) {
        return OtherError;
    }
}

// Runs `body` in a child process and gives its exit code. Asked to, the child
// becomes nobody first when run as root, since root may write any file and folder.
inline int InChild(const std::function<int()>& body, bool asNobody = true)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
            _exit(NoPrivilegeDrop);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sorinda::test
