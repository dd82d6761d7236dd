// Arbitrary bytes as the settings file (up to a little above the size bound, see
// Expand), loaded, its credential sealed as before every save, saved and
// loaded again: the second load gives what was saved, the lines that do not
// hold one of the table's keys stay as they were and in their order, and a
// second save of the same values changes no byte. The sealed credential is a
// hash that libsodium verifies against the plain credential's bytes, or the
// credential itself when libsodium decodes it as a hash. A file the program
// will not read is not saved over, nor one that the save would take past the
// size bound.
#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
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

namespace {

using sorinda::TSettings;
using sorinda::fuzz::Check;
using sorinda::fuzz::npos;
using sorinda::test::Overloaded;

const sorinda::fuzz::TempSettingsFile file;

constexpr std::size_t KeyCount = std::size(sorinda::SettingTable);

// The value texts in the order of the settings table, as SaveSettings writes them.
std::vector<std::string> WrittenValues(const TSettings& s)
{
    std::vector<std::string> values;
    for (const sorinda::SettingEntry& entry : sorinda::SettingTable)
        values.push_back(std::visit(
            Overloaded{
                [&](const sorinda::ColorSetting& kind) {
                    return sorinda::ColorToText(s.*kind.member);
                },
                [&](const sorinda::WidthSetting& kind) { return std::to_string(s.*kind.member); },
                [&](const sorinda::FlagSetting& kind) {
                    return std::string(s.*kind.member ? "1" : "0");
                },
                [&](const sorinda::CredentialSetting& kind) { return s.*kind.member; },
            },
            entry.kind));
    return values;
}

// Every field but the credential.
bool SameValues(const TSettings& a, const TSettings& b)
{
    bool same = true;
    for (const sorinda::SettingEntry& entry : sorinda::SettingTable)
        std::visit(Overloaded{
                       [](const sorinda::CredentialSetting&) {},
                       [&](const auto& kind) { same = same && a.*kind.member == b.*kind.member; },
                   },
                   entry.kind);
    return same;
}

// The "[Section]" lines of the settings table, each once.
std::vector<std::string> SectionHeaders()
{
    std::vector<std::string> headers;
    for (const sorinda::SettingEntry& entry : sorinda::SettingTable) {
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
void CheckLinesKept(const std::vector<std::string>& before, const std::vector<std::string>& after,
                    const std::vector<std::string>& values)
{
    std::vector<std::string> expected = before;
    std::vector<std::string> added = SectionHeaders();
    const std::size_t headers = added.size();
    for (std::size_t k = 0; k < KeyCount; ++k) {
        const sorinda::SettingEntry& entry = sorinda::SettingTable[k];
        const std::size_t line = sorinda::fuzz::KeyLine(before, entry.section, entry.key);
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
bool ReadsBackUnchanged(std::string_view credential)
{
    if (credential.empty()) return true;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const bool quoted = credential.size() >= 2 &&
                        (credential.front() == '"' || credential.front() == '\'') &&
                        credential.back() == credential.front();
    return !quoted && !blank(credential.front()) && !blank(credential.back());
}

std::size_t FilesInFolder()
{
    const std::filesystem::path folder = std::filesystem::path(file.Path()).parent_path();
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

// The credential as SealKanriPass leaves it. Sealing a plain one hashes at the
// program's cost, about a quarter of a second, and verifying the hash as much
// again: each credential is sealed and checked once per run.
std::string Sealed(const std::string& credential)
{
    static std::map<std::string, std::string> seen;
    if (const auto it = seen.find(credential); it != seen.end()) return it->second;
    std::string sealed = credential;
    sorinda::SealKanriPass(sealed);
    if (sealed == credential) {
        // Only a text in the shape of a hash is kept; credential_fuzz checks the shape.
        Check(credential.starts_with('$') && credential.find('$', 1) != std::string::npos,
              "a credential left as it was has the shape of a hash");
    } else {
        Check(sealed.starts_with("$argon2id$"), "a plain credential is sealed with Argon2id");
        Check(crypto_pwhash_str_verify(sealed.c_str(), credential.data(), credential.size()) == 0,
              "the sealed hash verifies the plain credential's bytes");
        std::string again = sealed;
        sorinda::SealKanriPass(again);
        Check(again == sealed, "a sealed credential stays as it is");
    }
    if (seen.size() >= 4096) seen.clear();
    seen.emplace(credential, sealed);
    return sealed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes =
        sorinda::fuzz::Expand(std::string_view(reinterpret_cast<const char*>(data), size));
    file.Write(bytes);

    // A bad colour stops the load; what was read up to it is saved all the same.
    TSettings read = sorinda::DefaultSettings();
    const std::optional<std::string> refusal = sorinda::fuzz::ReadRefusal(bytes);
    try {
        sorinda::LoadSettings(read, file.Path());
    } catch (const sorinda::EConvertError&) {
    } catch (const sorinda::EIniReadError&) {
        Check(refusal.has_value(), "only a file too large or in UTF-16 is refused");
    }
    if (refusal) {
        try {
            sorinda::SaveSettings(read, file.Path());
            Check(false, "a file the program will not read is not saved over");
        } catch (const sorinda::EIniFileException& error) {
            Check(error.what() == file.Path() + " に書き込めません (" + *refusal + ")",
                  "the write error names the file and why");
        }
        Check(file.Read() == bytes, "a refused save leaves the file as it was");
        Check(FilesInFolder() == 1, "a refused save leaves no temporary file behind");
        return 0;
    }
    read.KanriPass = Sealed(read.KanriPass);
    try {
        sorinda::SaveSettings(read, file.Path());
    } catch (const sorinda::EIniFileException&) {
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
        Check(FilesInFolder() == 1, "a refused save leaves no temporary file behind");
        return 0;
    }
    const std::string saved = file.Read();
    Check(FilesInFolder() == 1, "a save leaves no temporary file behind");

    TSettings again;
    sorinda::LoadSettings(again, file.Path());
    Check(SameValues(again, read), "what was saved reads back");
    Check(again.KanriPass == sorinda::fuzz::ValueOfLine("KanriPass=" + read.KanriPass),
          "the credential reads back by the reading rules");
    if (ReadsBackUnchanged(read.KanriPass))
        Check(again.KanriPass == read.KanriPass, "the credential reads back unchanged");

    const sorinda::fuzz::IniLines before = sorinda::fuzz::SplitLines(bytes);
    const sorinda::fuzz::IniLines after = sorinda::fuzz::SplitLines(saved);
    Check(before.byteOrderMark == after.byteOrderMark, "the byte-order mark stays as it was");
    CheckLinesKept(before.lines, after.lines, WrittenValues(read));

    again.KanriPass = Sealed(again.KanriPass);
    sorinda::SaveSettings(again, file.Path());
    if (again.KanriPass == read.KanriPass)
        Check(file.Read() == saved, "saving the same values again changes no byte");
    return 0;
}
