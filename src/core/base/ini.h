#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorinda {

// An INI file held as its lines of bytes (the file's code page, CP932), read and
// changed with the rules of the Windows private-profile functions:
// - section and key names compare without regard to ASCII case, key names and
//   section names between the brackets without their surrounding blanks;
// - a key line is any line with an "=" outside a section header; other lines
//   (comments, blank lines) are kept as they are and never match;
// - a value is the text after the first "=", blanks trimmed, one surrounding
//   pair of double or single quotes removed, and cut to 2047 bytes (never in the
//   middle of a double-byte character), and ended at its first NUL byte;
// - of duplicate sections or keys, the first one is read and written.
class IniDocument {
public:
    static constexpr std::size_t MaxValueBytes = 2047;

    IniDocument() = default;
    // Lines may end in CR LF or LF; a UTF-8 byte-order mark at the start is kept
    // apart and written back.
    explicit IniDocument(std::string_view bytes);

    // The value of the key, or nothing when the key (or its section) is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // Replaces the value in the key's line, or adds "key=value" after the last
    // key line of the section, or adds the section with the key at the end.
    // The value must not hold a line break.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // The whole document, every line ended by CR LF.
    std::string Bytes() const;

private:
    // Index of the section's header line, or npos.
    std::size_t FindSection(std::string_view section) const;
    // Index of the key's line within the section that starts at `header`, or npos.
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    bool byteOrderMark_ = false;
    std::vector<std::string> lines_;
};

// The largest settings file that is read: a thousand times a full one, and
// what a read may hold in memory.
constexpr std::size_t MaxIniFileBytes = std::size_t{1} << 20;

// The document in the file at `path`, reached through the links that
// LocateFile follows; a missing file gives an empty document and nothing is
// created. Never blocks. Throws EIniReadError, naming `path` and why, when the
// file exists but cannot be read, is no regular file, holds more than
// MaxIniFileBytes or is UTF-16, or when a link on the way is not followed.
IniDocument ReadIniFile(const std::string& path);

// Replaces the file at `path` by the document all at once: the new contents go
// to a new file in the folder that holds it, locked and unnamed until they
// reach the disk, take the old file's permissions, and owner and group as far
// as the process may give them, and are renamed over it. Nothing outside that
// folder is written; a symbolic link on the way is followed only as LocateFile
// says, and then survives. Temporary files that killed saves left beside it are
// removed. On failure, and for a document above MaxIniFileBytes, the old file
// stays as it was, and EIniFileException names the file it would have
// replaced, `path` with its links followed (and why, where a link is not
// followed or a temporary file could not be removed).
void WriteIniFile(const std::string& path, const IniDocument& document);

// For tests: whether saves make their new file unnamed first where the file
// system can (as the program always does), and what is called with the new
// file's temporary name once it has one, before it replaces the settings file.
struct SaveTestHooks {
    bool unnamedFiles = true;
    void (*named)(const std::string& name) = nullptr;
};
void SetSaveTestHooks(const SaveTestHooks& hooks);

}  // namespace sorinda
