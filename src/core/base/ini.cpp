#include "core/base/ini.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>
#include <variant>

#include "core/base/ascii.h"
#include "core/base/cp932.h"
#include "core/base/errors.h"
#include "core/base/file_place.h"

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

std::string SystemReason(int error)
{
    if (error == EACCES || error == EPERM) return "読み取りの許可がありません";
    const char* name = strerrorname_np(error);
    return std::string("システムエラー ") + (name ? name : std::to_string(error));
}

EIniReadError TooLarge(const std::string& path, const std::string& file)
{
    return EIniReadError(path, file, std::to_string(MaxIniFileBytes >> 20) + " MiB を超えています");
}

// The place to read, or nothing when a folder on the way is missing.
std::optional<FilePlace> PlaceToRead(const std::string& path)
{
    auto place = LocateFile(path);
    if (auto* refusal = std::get_if<PlaceRefusal>(&place)) {
        if (refusal->error == ENOENT) return std::nullopt;
        throw EIniReadError(path, refusal->error ? SystemReason(refusal->error) : refusal->reason);
    }
    return std::move(std::get<FilePlace>(place));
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

// The name of a save's temporary file beside the settings file is this and six
// letters or digits.
std::string TempPrefix(const std::string& name) { return "." + name + "."; }

constexpr std::size_t TempChosen = 6;

std::string TempName(const std::string& prefix)
{
    static constexpr std::string_view alphabet =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    unsigned char random[TempChosen];
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = getrandom(random + got, sizeof random - got, 0);
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    std::string name = prefix;
    for (const unsigned char r : random) name += alphabet[r % alphabet.size()];
    return name;
}

bool IsTempName(std::string_view name, std::string_view prefix)
{
    return name.size() == prefix.size() + TempChosen && name.starts_with(prefix) &&
           std::all_of(name.end() - TempChosen, name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

// Removes what saves killed before their rename left: regular files of our
// pattern, never through a link, and none that a running save holds locked.
// It holds the folder's lock meanwhile, which a save that must name its file
// before it can lock it shares; another clean-up under way is left to finish.
void RemoveLeftovers(int listing, std::string_view prefix)
{
    if (listing < 0 || flock(listing, LOCK_EX | LOCK_NB) != 0) return;
    const int own = fcntl(listing, F_DUPFD_CLOEXEC, 0);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(own < 0 ? nullptr : fdopendir(own), closedir);
    if (own >= 0 && !dir) close(own);
    while (dir) {
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) break;
        if (!IsTempName(entry->d_name, prefix)) continue;
        struct stat named;
        if (fstatat(listing, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode))
            continue;
        FileDescriptor fd(
            openat(listing, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened;
        if (fd.get() < 0 || fstat(fd.get(), &opened) != 0 || opened.st_dev != named.st_dev ||
            opened.st_ino != named.st_ino || flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        std::ignore = unlinkat(listing, entry->d_name, 0);
    }
    std::ignore = flock(listing, LOCK_UN);
}

// Shares the folder's lock, waiting out the moment a clean-up holds it alone
// (a second at most, so that nobody holding it can stall the program).
bool ShareFolderLock(int listing)
{
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 1s;
    while (flock(listing, LOCK_SH | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

SaveTestHooks testHooks;

// A new file in the folder, locked before any clean-up can see it.
struct NewFile {
    FileDescriptor fd;
    std::string name;  // empty while it has none
};

std::optional<NewFile> CreateLocked(int folder, int listing, const std::string& prefix)
{
    NewFile file;
    if (testHooks.unnamedFiles) {
        file.fd = FileDescriptor(openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (file.fd.get() >= 0) {
            std::ignore = flock(file.fd.get(), LOCK_EX);
            return file;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return std::nullopt;
    }
    // File systems without unnamed files (FAT, NFS): name it under the folder's
    // shared lock, which keeps clean-ups out until the file is locked (a folder
    // we may not open for that is saved into without it).
    if (listing >= 0 && !ShareFolderLock(listing)) return std::nullopt;
    do {
        file.name = TempName(prefix);
        file.fd = FileDescriptor(openat(
            folder, file.name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
    } while (file.fd.get() < 0 && errno == EEXIST);
    if (file.fd.get() >= 0) std::ignore = flock(file.fd.get(), LOCK_EX);
    if (listing >= 0) std::ignore = flock(listing, LOCK_UN);
    if (file.fd.get() < 0) return std::nullopt;
    if (testHooks.named) testHooks.named(file.name);
    return file;
}

// Gives the unnamed file a temporary name beside the settings file.
bool GiveName(int folder, int fd, NewFile& file, const std::string& prefix)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (;;) {
        file.name = TempName(prefix);
        if (linkat(AT_FDCWD, self.c_str(), folder, file.name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            break;
        if (errno != EEXIST) return false;
    }
    if (testHooks.named) testHooks.named(file.name);
    return true;
}

// In a folder marked append-only a new file could be made but never renamed
// over the old one nor removed again.
bool AppendOnly(int listing)
{
    int flags = 0;
    return listing >= 0 && ioctl(listing, FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & FS_APPEND_FL) != 0;
}

// Replaces the file at the place, inside its folder only: the new file is made
// there and renamed over the name, so a link put there meanwhile is replaced,
// never written through. Throws EIniFileException naming the file.
void ReplaceFile(const FilePlace& place, std::string_view bytes)
{
    const std::string& path = place.shownPath;
    const int folder = place.folder.get();
    const char* const name = place.name.c_str();
    std::optional<struct stat> old;
    struct stat st;
    if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode) || faccessat(folder, name, W_OK, 0) != 0)
            throw EIniFileException(path);
        old = st;
    } else if (errno != ENOENT) {
        throw EIniFileException(path);
    }

    // The folder opened for listing, locking and syncing, which an O_PATH
    // descriptor cannot do; a folder we may not list is saved into all the same.
    const FileDescriptor listing(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (AppendOnly(listing.get())) throw EIniFileException(path, "フォルダには追加しかできません");
    const std::string prefix = TempPrefix(place.name);
    RemoveLeftovers(listing.get(), prefix);
    std::optional<NewFile> file = CreateLocked(folder, listing.get(), prefix);
    if (!file) throw EIniFileException(path);
    // Locked until the file is renamed or removed; the lock goes with a second
    // descriptor, since the first is closed before the rename to see a failing close.
    const FileDescriptor lock(fcntl(file->fd.get(), F_DUPFD_CLOEXEC, 0));
    bool written = lock.get() >= 0 && WriteAll(file->fd.get(), bytes) &&
                   TakeOverAttributes(file->fd.get(), old) && fsync(file->fd.get()) == 0;
    written = file->fd.Close() && written;
    if (written && file->name.empty()) {
        if (!GiveName(folder, lock.get(), *file, prefix)) throw EIniFileException(path);
    }
    if (written && renameat(folder, file->name.c_str(), folder, name) == 0) {
        if (listing.get() >= 0) std::ignore = fsync(listing.get());
        return;
    }
    if (file->name.empty() || unlinkat(folder, file->name.c_str(), 0) == 0)
        throw EIniFileException(path);
    throw EIniFileException(path,
                            (fs::path(path).parent_path() / file->name).string() + " が残りました");
}

}  // namespace

void SetSaveTestHooks(const SaveTestHooks& hooks) { testHooks = hooks; }

IniDocument ReadIniFile(const std::string& path)
{
    const std::optional<FilePlace> place = PlaceToRead(path);
    if (!place) return IniDocument();
    const std::string& file = place->shownPath;
    // Non-blocking, so that a FIFO in the file's place cannot hold the start.
    FileDescriptor fd(openat(place->folder.get(), place->name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return IniDocument();
        // A link that appeared after the walk is not followed either.
        if (errno == ELOOP) throw EIniReadError(path, file, "通常のファイルではありません");
        throw EIniReadError(path, file, SystemReason(errno));
    }
    struct stat st;
    if (fstat(fd.get(), &st) != 0) throw EIniReadError(path, file, SystemReason(errno));
    if (!S_ISREG(st.st_mode)) throw EIniReadError(path, file, "通常のファイルではありません");
    if (static_cast<std::uintmax_t>(st.st_size) > MaxIniFileBytes) throw TooLarge(path, file);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EIniReadError(path, file, SystemReason(errno));
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        // A file that grew while it was read.
        if (bytes.size() > MaxIniFileBytes) throw TooLarge(path, file);
    }
    // The file is CP932; one in UTF-16 would read as nothing but missing keys.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw EIniReadError(path, file, "UTF-16 で保存されています");
    return IniDocument(bytes);
}

void WriteIniFile(const std::string& path, const IniDocument& document)
{
    auto place = LocateFile(path);
    if (const auto* refusal = std::get_if<PlaceRefusal>(&place))
        throw EIniFileException(path, refusal->reason);
    // A file the program would not read back is not written.
    const std::string bytes = document.Bytes();
    if (bytes.size() > MaxIniFileBytes)
        throw EIniFileException(std::get<FilePlace>(place).shownPath);
    ReplaceFile(std::get<FilePlace>(place), bytes);
}

}  // namespace sorinda
