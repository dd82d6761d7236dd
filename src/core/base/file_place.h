#pragma once

#include <string>
#include <variant>

namespace sorinda {

// An open file descriptor, closed when the object goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failing close is seen.
    bool Close();

private:
    int fd_;
};

// Where a file is on a computer that several users share: the folder that holds
// it, open, and its name in that folder (which may not exist yet).
//
// A symbolic link on the way is followed only when no one but root and the user
// we run as could have made it: the link belongs to root or to us, and so does
// the folder that holds it, which no group and no other user may write. So the
// package's link, root's in a root-only folder, is followed, and one that a
// pupil planted in a folder his group may write, in /tmp or in his own folder
// while root runs the program, is not. Folders are opened one by one without
// following anything, so no one can swap a name under the walk.
struct FilePlace {
    FileDescriptor folder;  // opened with O_PATH
    std::string name;
    std::string shownPath;  // the place as a path, for messages
};

// Why the walk stopped: the system error of the step that failed, or, with
// `error` 0, the reason in words (a link that is not followed).
struct PlaceRefusal {
    int error = 0;
    std::string reason;
};

std::variant<FilePlace, PlaceRefusal> LocateFile(const std::string& path);

}  // namespace sorinda
