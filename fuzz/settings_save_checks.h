#pragma once

// The settings file's bytes loaded, its credential sealed as before every save,
// saved and loaded again: the second load gives what was saved, the lines that
// do not hold one of the table's keys stay as they were and in their order, and
// a second save of the same values changes no byte. The sealed credential is a
// hash that libsodium verifies against the plain credential's bytes, or the
// credential itself when it has the shape of a hash. A file the program will
// not read is not saved over, nor one that the save would take past the size
// bound.

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "check.h"
#include "core/base/errors.h"
#include "core/settings/credential.h"
#include "core/settings/setting_table.h"
#include "core/settings/settings.h"
#include "reference.h"
#include "support/overloaded.h"
#include "temp_file.h"

namespace sorinda::fuzz {

inline constexpr std::size_t KeyCount = std::size(SettingTable);

// The value texts in the order of the settings table, as SaveSettings writes them.
inline std::vector<std::string> WrittenValues(const TSettings& s)
{
    std::vector<std::string> values;
    for (const SettingEntry& entry : SettingTable)
        values.push_back(std::visit(
            test::Overloaded{
                [&](const ColorSetting& kind) { return ColorToText(s.*kind.member); },
                [&](const WidthSetting& kind) { return std::to_string(s.*kind.member); },
                [&](const FlagSetting& kind) { return std::string(s.*kind.member ? "1" : "0"); },
                [&](const CredentialSetting& kind) { return s.*kind.member; },
            },
            entry.kind));
    return values;
}

// Every field but the credential.
inline bool SameValues(const TSettings& a, const TSettings& b)
{
    bool same = true;
    for (const SettingEntry& entry : SettingTable)
        std::visit(test::Overloaded{
                       [](const CredentialSetting&) {},
                       [&](const auto& kind) { same = same && a.*kind.member == b.*kind.member; },
                   },
                   entry.kind);
    return same;
}

// The "[Section]" lines of the settings table, each once.
inline std::vector<std::string> SectionHeaders()
{
    std::vector<std::string> headers;
    for (const SettingEntry& entry : SettingTable) {
        const std::string header = "[" + std::string(entry.section) + "]";
        if (std::find(headers.begin(), headers.end(), header) == headers.end())
            headers.push_back(header);
    }
    return headers;
}

// The old lines must all be in the new file, in order: unchanged, or, for the
// line of one of the table's keys, with the written value after its first "=".
// Between them only the lines a save adds: "[Section]" of the table's sections
// and "Key=value" of a key that had no line.
inline void CheckLinesKept(const std::vector<std::string>& before,
                           const std::vector<std::string>& after,
                           const std::vector<std::string>& values)
{
    std::vector<std::string> expected = before;
    std::vector<std::string> added = SectionHeaders();
    const std::size_t headers = added.size();
    for (std::size_t k = 0; k < KeyCount; ++k) {
        const SettingEntry& entry = SettingTable[k];
        const std::size_t line = KeyLine(before, entry.section, entry.key);
        if (line == npos) {
            added.push_back(std::string(entry.key) + "=" + values[k]);
        } else {
            std::string& text = expected[line];
            text = text.substr(0, text.find('=') + 1) + values[k];
        }
    }
    const auto isAdded = [&](const std::string& line) {
        return std::find(added.begin(), added.end(), line) != added.end();
    };
    std::size_t j = 0;
    std::size_t addedCount = 0;
    for (const std::string& line : expected) {
        while (j < after.size() && after[j] != line) {
            Check(isAdded(after[j]), "a save adds only section headers and missing keys");
            ++addedCount;
            ++j;
        }
        Check(j < after.size(), "every old line stays, in order");
        ++j;
    }
    for (; j < after.size(); ++j, ++addedCount)
        Check(isAdded(after[j]), "a save adds only section headers and missing keys");
    Check(addedCount <= headers + KeyCount,
          "a save adds at most a header a section and a key a setting");
}

// Blanks at the ends and a pair of quotes around the value are not part of it
// when it is read, so such a credential reads back without them.
inline bool ReadsBackUnchanged(std::string_view credential)
{
    if (credential.empty()) return true;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const bool quoted = credential.size() >= 2 &&
                        (credential.front() == '"' || credential.front() == '\'') &&
                        credential.back() == credential.front();
    return !quoted && !blank(credential.front()) && !blank(credential.back());
}

inline std::size_t FilesInFolder(const TempSettingsFile& file)
{
    const std::filesystem::path folder = std::filesystem::path(file.Path()).parent_path();
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

// The credential as SealKanriPass leaves it.
inline std::string Sealed(const std::string& credential)
{
    std::string sealed = credential;
    SealKanriPass(sealed);
    if (sealed == credential) {
        // Only a text in the shape of a hash is kept; credential_fuzz checks the shape.
        Check(credential.starts_with('$') && credential.find('$', 1) != std::string::npos,
              "a credential left as it was has the shape of a hash");
    } else {
        Check(sealed.starts_with("$argon2id$"), "a plain credential is sealed with Argon2id");
        Check(crypto_pwhash_str_verify(sealed.c_str(), credential.data(), credential.size()) == 0,
              "the sealed hash verifies the plain credential's bytes");
        std::string again = sealed;
        SealKanriPass(again);
        Check(again == sealed, "a sealed credential stays as it is");
    }
    return sealed;
}

inline void CheckSave(const TempSettingsFile& file, const std::string& bytes)
{
    file.Write(bytes);

    // A bad colour stops the load; what was read up to it is saved all the same.
    TSettings read = DefaultSettings();
    const std::optional<std::string> refusal = ReadRefusal(bytes);
    try {
        LoadSettings(read, file.Path());
    } catch (const EConvertError&) {
    } catch (const EIniReadError&) {
        Check(refusal.has_value(), "only a file too large or in UTF-16 is refused");
    }
    if (refusal) {
        try {
            SaveSettings(read, file.Path());
            Check(false, "a file the program will not read is not saved over");
        } catch (const EIniFileException& error) {
            Check(error.what() == file.Path() + " に書き込めません (" + *refusal + ")",
                  "the write error names the file and why");
        }
        Check(file.Read() == bytes, "a refused save leaves the file as it was");
        Check(FilesInFolder(file) == 1, "a refused save leaves no temporary file behind");
        return;
    }
    read.KanriPass = Sealed(read.KanriPass);
    try {
        SaveSettings(read, file.Path());
    } catch (const EIniFileException&) {
        // Every line ends in CR LF after a save, one byte more for a bare line feed and
        // two for a last line without one; then a header a section and a line a
        // setting of at most a value's length more.
        const auto lineFeeds =
            static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        Check(bytes.size() + lineFeeds + 2 + SectionHeaders().size() * 10 +
                      KeyCount * (12 + 2047 + 2) >
                  1048576,
              "only a save that would pass the bound is refused");
        Check(file.Read() == bytes, "a refused save leaves the file as it was");
        Check(FilesInFolder(file) == 1, "a refused save leaves no temporary file behind");
        return;
    }
    const std::string saved = file.Read();
    Check(FilesInFolder(file) == 1, "a save leaves no temporary file behind");

    TSettings again;
    LoadSettings(again, file.Path());
    Check(SameValues(again, read), "what was saved reads back");
    Check(again.KanriPass == ValueOfLine("KanriPass=" + read.KanriPass),
          "the credential reads back by the reading rules");
    if (ReadsBackUnchanged(read.KanriPass))
        Check(again.KanriPass == read.KanriPass, "the credential reads back unchanged");

    const IniLines before = SplitLines(bytes);
    const IniLines after = SplitLines(saved);
    Check(before.byteOrderMark == after.byteOrderMark, "the byte-order mark stays as it was");
    CheckLinesKept(before.lines, after.lines, WrittenValues(read));

    again.KanriPass = Sealed(again.KanriPass);
    SaveSettings(again, file.Path());
    if (again.KanriPass == read.KanriPass)
        Check(file.Read() == saved, "saving the same values again changes no byte");
}

}  // namespace sorinda::fuzz
