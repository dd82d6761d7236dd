#pragma once

// Plain re-statements of the settings file's reading rules, written apart from
// the program's own reader so that the fuzz targets can compare the two.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorinda::fuzz {

inline constexpr std::size_t npos = std::string_view::npos;

// The number rule: leading spaces, then a signed decimal that fits 32 bits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X" that fit 32 bits once the
// leading zeros are gone.
inline std::optional<std::int32_t> NumberRule(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (!text.starts_with(prefix)) continue;
        const std::string_view digits = text.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != npos)
            return std::nullopt;
        const std::string_view significant =
            digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
        if (significant.size() > 8) return std::nullopt;
        const std::string hex(significant.empty() ? "0" : significant);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
    }
    std::string_view digits = text;
    if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != npos) return std::nullopt;
    const std::string_view significant =
        digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (significant.size() > 10) return std::nullopt;
    long long value = significant.empty() ? 0 : std::stoll(std::string(significant));
    if (text.starts_with('-')) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

inline bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

inline std::string_view TrimBlanks(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The file's lines: split at LF, one CR before it dropped, a UTF-8 byte-order
// mark at the start left out.
struct IniLines {
    bool byteOrderMark = false;
    std::vector<std::string> lines;
};

inline IniLines SplitLines(std::string_view bytes)
{
    IniLines result;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        result.byteOrderMark = true;
        bytes.remove_prefix(3);
    }
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        result.lines.emplace_back(line);
        start = end + 1;
    }
    return result;
}

// "[name]" after blanks; the name runs to the last "]" of the line.
inline std::optional<std::string_view> SectionHeader(std::string_view line)
{
    line = TrimBlanks(line);
    if (!line.starts_with('[')) return std::nullopt;
    const std::size_t close = line.rfind(']');
    if (close == npos || close == 0) return std::nullopt;
    return TrimBlanks(line.substr(1, close - 1));
}

inline std::optional<std::string_view> KeyOfLine(std::string_view line)
{
    if (SectionHeader(line)) return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == npos) return std::nullopt;
    return TrimBlanks(line.substr(0, equals));
}

// The line of the key in the first section of that name, or npos.
inline std::size_t KeyLine(const std::vector<std::string>& lines, std::string_view section,
                           std::string_view key)
{
    const auto header = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        const auto name = SectionHeader(line);
        return name && SameNameIgnoringCase(*name, section);
    });
    if (header == lines.end()) return npos;
    for (auto it = header + 1; it != lines.end() && !SectionHeader(*it); ++it) {
        const auto name = KeyOfLine(*it);
        if (name && SameNameIgnoringCase(*name, key))
            return static_cast<std::size_t>(it - lines.begin());
    }
    return npos;
}

inline bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A key line's value: blanks trimmed, one pair of quotes removed, cut to 2047
// bytes without splitting a double-byte character, and read as a C string.
inline std::string ValueOfLine(std::string_view line)
{
    std::string_view value = TrimBlanks(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    std::size_t cut = 0;
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t width =
            IsLeadByte(static_cast<unsigned char>(value[i])) && i + 1 < value.size() ? 2 : 1;
        if (i + width > 2047) break;
        i += width;
        cut = i;
    }
    const std::string text(value.substr(0, cut));
    return std::string(text.c_str());
}

inline std::optional<std::string> ValueOf(const std::vector<std::string>& lines,
                                          std::string_view section, std::string_view key)
{
    const std::size_t line = KeyLine(lines, section, key);
    if (line == npos) return std::nullopt;
    return ValueOfLine(lines[line]);
}

// A fuzz input as a settings file: its bytes as they stand, except that 0x01
// followed by a count in three bytes (least significant first), a length byte
// n and n bytes stands for those n bytes repeated count times. So a short input
// reaches the sizes that matter: a million lines, a file just under or over the
// bound. The whole is cut at `limit` bytes.
//
// Nearly every count a mark takes makes the file as large as the limit, and
// each line costs a scan per key: a file near the bound takes seconds to load
// and save. So the targets that explore the reading rules cut at
// SmallFileBytes, room for a value past the 2047-byte cut among other lines,
// and settings_bound_fuzz alone at MaxExpandedBytes, a little above the bound,
// beyond which every file is refused alike.
inline constexpr std::size_t SmallFileBytes = 4096;
inline constexpr std::size_t MaxExpandedBytes = (std::size_t{1} << 20) + 4096;

inline std::string Expand(std::string_view input, std::size_t limit)
{
    std::string bytes;
    while (!input.empty() && bytes.size() < limit) {
        const std::size_t mark = input.find('\x01');
        if (mark == npos || input.size() - mark < 5) {
            bytes += input;
            break;
        }
        bytes += input.substr(0, mark);
        const auto byte = [&](std::size_t i) {
            return static_cast<std::size_t>(static_cast<unsigned char>(input[mark + i]));
        };
        const std::size_t count = byte(1) | byte(2) << 8 | byte(3) << 16;
        const std::string_view unit = input.substr(mark + 5, byte(4));
        for (std::size_t i = 0; i < count && !unit.empty() && bytes.size() < limit; ++i)
            bytes += unit;
        input.remove_prefix(std::min(input.size(), mark + 5 + byte(4)));
    }
    bytes.resize(std::min(bytes.size(), limit));
    return bytes;
}

// Why the program will not read a settings file of these bytes, as its read
// error says it, or nothing: more than 1 MiB, or UTF-16 by its byte-order mark.
inline std::optional<std::string> ReadRefusal(std::string_view bytes)
{
    if (bytes.size() > 1048576) return "1 MiB を超えています";
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return "UTF-16 で保存されています";
    return std::nullopt;
}

}  // namespace sorinda::fuzz
