#include "core/base/file_place.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace sorinda {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0) close(fd_);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1))
{
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FileDescriptor::Close()
{
    const int fd = std::exchange(fd_, -1);
    return close(fd) == 0;
}

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one path.
constexpr int MaxLinks = 40;

bool OursOrRoots(uid_t owner) { return owner == 0 || owner == geteuid(); }

// Whether the link could only have been made by root or by us.
bool MayFollow(const struct stat& folder, const struct stat& link)
{
    return OursOrRoots(folder.st_uid) && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           OursOrRoots(link.st_uid);
}

// The names of a path, "." and empty ones left out, in front of those still to walk.
void PutInFront(std::deque<std::string>& names, std::string_view path)
{
    std::deque<std::string> front;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty() && name != ".") front.emplace_back(name);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    names.insert(names.begin(), front.begin(), front.end());
}

FileDescriptor OpenStart(std::string_view path)
{
    return FileDescriptor(
        open(path.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The link's target, or nothing with errno set.
std::optional<std::string> ReadLink(int folder, const std::string& name)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) >= target.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(n));
    return target;
}

}  // namespace

std::variant<FilePlace, PlaceRefusal> LocateFile(const std::string& path)
{
    if (path.empty() || path.ends_with('/')) return PlaceRefusal{EISDIR, {}};
    FileDescriptor folder = OpenStart(path);
    if (folder.get() < 0) return PlaceRefusal{errno, {}};
    fs::path shown = path.starts_with('/') ? "/" : "";
    std::deque<std::string> names;
    PutInFront(names, path);
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        struct stat st;
        if (fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (last && errno == ENOENT)
                return FilePlace{std::move(folder), name, (shown / name).lexically_normal()};
            return PlaceRefusal{errno, {}};
        }
        if (S_ISLNK(st.st_mode)) {
            const std::string linkPath = (shown / name).lexically_normal().string();
            struct stat holder;
            if (fstat(folder.get(), &holder) != 0) return PlaceRefusal{errno, {}};
            if (!MayFollow(holder, st))
                return PlaceRefusal{0, linkPath + " はほかのユーザーが作れたリンクです"};
            if (++links > MaxLinks) return PlaceRefusal{ELOOP, {}};
            const std::optional<std::string> target = ReadLink(folder.get(), name);
            if (!target) return PlaceRefusal{errno, {}};
            if (target->starts_with('/')) {
                folder = OpenStart(*target);
                if (folder.get() < 0) return PlaceRefusal{errno, {}};
                shown = "/";
            }
            PutInFront(names, *target);
            if (names.empty()) return PlaceRefusal{EISDIR, {}};
            continue;
        }
        if (last) return FilePlace{std::move(folder), name, (shown / name).lexically_normal()};
        if (!S_ISDIR(st.st_mode)) return PlaceRefusal{ENOTDIR, {}};
        FileDescriptor next(
            openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) return PlaceRefusal{errno, {}};
        folder = std::move(next);
        shown /= name;
    }
    return PlaceRefusal{EISDIR, {}};
}

}  // namespace sorinda
