#include "core/base/ini.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <tuple>

#include "core/base/ascii.h"
#include "core/base/cp932.h"
#include "core/base/errors.h"

namespace sorinda {

namespace {

constexpr std::size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The name of a "[name]" line; the closing bracket is the last one on the line,
// since a trail byte of a double-byte character may look like "]".
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.rfind(']');
    if (close == npos || close == 0) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

std::optional<std::string_view> KeyName(std::string_view line)
{
    if (SectionName(line)) return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == npos) return std::nullopt;
    return Trim(line.substr(0, equals));
}

std::string_view ValueText(std::string_view line)
{
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    std::size_t end = 0;
    while (end < value.size()) {
        const bool pair =
            IsCp932LeadByte(static_cast<unsigned char>(value[end])) && end + 1 < value.size();
        const std::size_t next = end + (pair ? 2 : 1);
        if (next > IniDocument::MaxValueBytes) break;
        end = next;
    }
    // The profile functions hand the value over as a C string.
    return value.substr(0, std::min(end, value.find('\0')));
}

}  // namespace

IniDocument::IniDocument(std::string_view bytes)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.starts_with(bom)) {
        byteOrderMark_ = true;
        bytes.remove_prefix(bom.size());
    }
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        std::string_view line = bytes.substr(0, newline);
        bytes.remove_prefix(newline == npos ? bytes.size() : newline + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines_.emplace_back(line);
    }
}

std::size_t IniDocument::FindSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (name && SameIgnoringAsciiCase(*name, section)) return i;
    }
    return npos;
}

std::size_t IniDocument::FindKey(std::size_t header, std::string_view key) const
{
    for (std::size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
        const auto name = KeyName(lines_[i]);
        if (name && SameIgnoringAsciiCase(*name, key)) return i;
    }
    return npos;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const
{
    const std::size_t header = FindSection(section);
    if (header == npos) return std::nullopt;
    const std::size_t line = FindKey(header, key);
    if (line == npos) return std::nullopt;
    return std::string(ValueText(lines_[line]));
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const
{
    return Value(section, key).value_or(std::string(defaultValue));
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value)
{
    std::string keyLine = std::string(key) + "=" + std::string(value);
    const std::size_t header = FindSection(section);
    if (header == npos) {
        std::string headerLine = "[";
        headerLine.append(section).append("]");
        lines_.push_back(std::move(headerLine));
        lines_.push_back(std::move(keyLine));
        return;
    }
    const std::size_t line = FindKey(header, key);
    if (line != npos) {
        std::string& text = lines_[line];
        text.erase(text.find('=') + 1);
        text += value;
        return;
    }
    // After the section's last key, so comments that close the section stay last.
    std::size_t insertAt = header + 1;
    for (std::size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i)
        if (KeyName(lines_[i])) insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(keyLine));
}

std::string IniDocument::Bytes() const
{
    std::string bytes = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines_) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

namespace {

namespace fs = std::filesystem;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failing close is seen.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

std::string SystemReason(int error)
{
    if (error == EACCES || error == EPERM) return "読み取りの許可がありません";
    const char* name = strerrorname_np(error);
    return std::string("システムエラー ") + (name ? name : std::to_string(error));
}

EIniReadError TooLarge(const std::string& path)
{
    return EIniReadError(path, std::to_string(MaxIniFileBytes >> 20) + " MiB を超えています");
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file a chain of symbolic links ends at (which may not exist yet).
std::optional<fs::path> ResolveLinks(fs::path path)
{
    constexpr int maxLinks = 40;
    for (int hops = 0; hops <= maxLinks; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

// The permissions (and, for root, the owner) the new file takes over.
bool TakeOverAttributes(int fd, const std::optional<struct stat>& old)
{
    if (!old) {
        // A new file gets what creating it would have given.
        const mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    }
    // Only a privileged process may give the file to another owner; any member
    // of the file's group may give it that group. What it may not give stays ours.
    if (fchown(fd, old->st_uid, old->st_gid) != 0)
        std::ignore = fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    return fchmod(fd, old->st_mode & 07777) == 0;
}

// Makes the rename itself durable where the folder can be opened; the new file
// is in place either way, so a folder that refuses this is no failed save.
void SyncFolder(const fs::path& folder)
{
    FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) std::ignore = fsync(fd.get());
}

// The name of a save's temporary file beside `target` is this and six letters
// or digits chosen by mkostemp.
std::string TempPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

bool IsTempName(std::string_view name, std::string_view prefix)
{
    constexpr std::size_t chosen = 6;
    return name.size() == prefix.size() + chosen && name.starts_with(prefix) &&
           std::all_of(name.end() - chosen, name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

// Removes what saves killed before their rename left: regular files of our
// pattern, never through a link, and none that a running save holds locked.
void RemoveLeftovers(const fs::path& folder, std::string_view prefix)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return;
    const int dirFd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsTempName(entry->d_name, prefix)) continue;
        struct stat named;
        if (fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode))
            continue;
        FileDescriptor fd(
            openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened;
        if (fd.get() < 0 || fstat(fd.get(), &opened) != 0 || opened.st_dev != named.st_dev ||
            opened.st_ino != named.st_ino || flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        std::ignore = unlinkat(dirFd, entry->d_name, 0);
    }
}

bool ReplaceFile(const fs::path& target, std::string_view bytes)
{
    std::optional<struct stat> old;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (access(target.c_str(), W_OK) != 0) return false;
        old = st;
    } else if (errno != ENOENT) {
        return false;
    }

    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = TempPrefix(target);
    RemoveLeftovers(folder, prefix);
    std::string temp = (folder / (prefix + "XXXXXX")).string();
    FileDescriptor fd(mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    // Locked until the file is renamed or removed, so that another save leaves
    // it alone; the lock goes with a second descriptor, since the first is
    // closed before the rename to see a failing close.
    const FileDescriptor lock(fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    std::ignore = flock(fd.get(), LOCK_EX);

    bool written =
        WriteAll(fd.get(), bytes) && TakeOverAttributes(fd.get(), old) && fsync(fd.get()) == 0;
    written = fd.Close() && written;
    if (!written || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace

IniDocument ReadIniFile(const std::string& path)
{
    // Non-blocking, so that a FIFO in the file's place cannot hold the start.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return IniDocument();
        throw EIniReadError(path, SystemReason(errno));
    }
    struct stat st;
    if (fstat(fd.get(), &st) != 0) throw EIniReadError(path, SystemReason(errno));
    if (!S_ISREG(st.st_mode)) throw EIniReadError(path, "通常のファイルではありません");
    if (static_cast<std::uintmax_t>(st.st_size) > MaxIniFileBytes) throw TooLarge(path);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EIniReadError(path, SystemReason(errno));
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        // A file that grew while it was read.
        if (bytes.size() > MaxIniFileBytes) throw TooLarge(path);
    }
    // The file is CP932; one in UTF-16 would read as nothing but missing keys.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw EIniReadError(path, "UTF-16 で保存されています");
    return IniDocument(bytes);
}

void WriteIniFile(const std::string& path, const IniDocument& document)
{
    // A file the program would not read back is not written.
    const std::string bytes = document.Bytes();
    if (bytes.size() > MaxIniFileBytes) throw EIniFileException(path);
    const std::optional<fs::path> target = ResolveLinks(path);
    if (!target || !ReplaceFile(*target, bytes)) throw EIniFileException(path);
}

}  // namespace sorinda
