#include "core/base/ini.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sorinda {
namespace {

using namespace std::string_literals;

TEST(IniTest, ReadsValuesByTheProfileRules)
{
    const std::string longValue(3000, 'v');
    const std::string megabyteLine = "Big=" + std::string(1 << 20, 'x');
    // 2046 single bytes and then a double-byte character across the limit.
    const std::string straddling = std::string(2046, 'a') + "\x82\xA0";
    struct Case {
        const char* what;
        std::string file;
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"plain", "[S]\r\nK=v\r\n", "S", "K", "v"},
        {"names in any case", "[cOLOR]\r\ngBACK=v\r\n", "Color", "GBack", "v"},
        {"blanks around names and value", "  [ S ]  \r\n \t K \t=\t v w \t\r\n", "S", "K", "v w"},
        {"only the first = splits", "[S]\r\nK==a=b\r\n", "S", "K", "=a=b"},
        {"double quotes removed", "[S]\r\nK=\"  a b \"\r\n", "S", "K", "  a b "},
        {"single quotes removed", "[S]\r\nK= 'x' \r\n", "S", "K", "x"},
        {"unmatched quotes kept", "[S]\r\nK=\"x'\r\n", "S", "K", "\"x'"},
        {"a lone quote kept", "[S]\r\nK=\"\r\n", "S", "K", "\""},
        {"inner quotes kept", "[S]\r\nK=a\"b\"\r\n", "S", "K", "a\"b\""},
        {"empty value is present", "[S]\r\nK=\r\n", "S", "K", ""},
        {"blank value is present", "[S]\r\nK=  \t\r\n", "S", "K", ""},
        {"line without = is no key", "[S]\r\nK\r\n", "S", "K", std::nullopt},
        {"missing key", "[S]\r\nL=1\r\n", "S", "K", std::nullopt},
        {"missing section", "[T]\r\nK=1\r\n", "S", "K", std::nullopt},
        {"key of another section", "[S]\r\n[T]\r\nK=1\r\n", "S", "K", std::nullopt},
        {"key before any section", "K=1\r\n[S]\r\n", "S", "K", std::nullopt},
        {"prefix of a name is no match", "[S]\r\nKey=1\r\n", "S", "Ke", std::nullopt},
        {"duplicate key: first wins", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
        {"duplicate section: first wins", "[S]\r\nK=1\r\n[s]\r\nK=2\r\n", "S", "K", "1"},
        {"duplicate section: second is not searched", "[S]\r\n[S]\r\nK=2\r\n", "S", "K",
         std::nullopt},
        {"comment lines", "; [S]\r\n[S]\r\n;K=0\r\n# x\r\nK=1\r\n", "S", "K", "1"},
        {"LF only", "[A]\nX=0\n[S]\nK=1\n", "S", "K", "1"},
        {"no final newline", "[S]\r\nK=1", "S", "K", "1"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "K", "1"},
        {"byte-order mark only at the start", "[S]\r\n\xEF\xBB\xBFK=1\r\n", "S", "K", std::nullopt},
        {"binary bytes", "[S]\r\nK=\x01\xFF\x7F\r\n"s, "S", "K", "\x01\xFF\x7F"s},
        {"a NUL ends the value", "[S]\r\nK=ab\0cd\r\n"s, "S", "K", "ab"},
        {"a NUL ends the value after the blanks and quotes go", "[S]\r\nK= \"a \0b\" \r\n"s, "S",
         "K", "a "},
        {"a NUL at the start leaves an empty value", "[S]\r\nK=\0x\r\n"s, "S", "K", ""},
        {"a trail byte like ] in a section name", "[\x83\x5D]\r\nK=1\r\n", "\x83\x5D", "K", "1"},
        {"CP932 text", "[S]\r\nK=\x83\x5C\x95\x5C\r\n", "S", "K", "\x83\x5C\x95\x5C"},
        {"cut to 2047 bytes", "[S]\r\nK=" + longValue + "\r\n", "S", "K",
         longValue.substr(0, 2047)},
        {"cut before a split character", "[S]\r\nK=" + straddling + "\r\n", "S", "K",
         straddling.substr(0, 2046)},
        {"cut after the quotes go", "[S]\r\nK=\"" + longValue + "\"\r\n", "S", "K",
         longValue.substr(0, 2047)},
        {"a megabyte line", "[S]\r\n" + megabyteLine + "\r\nK=1\r\n", "S", "K", "1"},
        {"a megabyte value", "[S]\r\n" + megabyteLine + "\r\n", "S", "Big", std::string(2047, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IniDocument(c.file).Value(c.section, c.key), c.value);
    }
}

TEST(IniTest, ReadStringGivesTheDefaultOnlyForAMissingKey)
{
    const IniDocument ini("[S]\r\nEmpty=\r\n");
    EXPECT_EQ(ini.ReadString("S", "Empty", "d"), "");
    EXPECT_EQ(ini.ReadString("S", "Missing", "d"), "d");
    EXPECT_EQ(ini.ReadString("T", "Empty", "d"), "d");
}

TEST(IniTest, WritesKeepEveryOtherLine)
{
    struct Case {
        const char* what;
        std::string file;
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    };
    const Case cases[] = {
        {"value replaced, key text kept", "[s]\r\n  gback \t= old ; x\r\nZ=1\r\n", "S", "GBack",
         "new", "[s]\r\n  gback \t=new\r\nZ=1\r\n"},
        {"added after the last key, before trailing comments", "[S]\r\nA=1\r\n; end\r\n\r\n[T]\r\n",
         "S", "K", "v", "[S]\r\nA=1\r\nK=v\r\n; end\r\n\r\n[T]\r\n"},
        {"added right after the header of a section without keys",
         "[S]\r\n; note\r\n[T]\r\nK=0\r\n", "s", "K", "v",
         "[S]\r\nK=v\r\n; note\r\n[T]\r\nK=0\r\n"},
        {"new section at the end", "; top\r\n[T]\r\nA=1\r\n", "S", "K", "v",
         "; top\r\n[T]\r\nA=1\r\n[S]\r\nK=v\r\n"},
        {"empty document", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"first of duplicates written", "[S]\r\nK=1\r\nK=2\r\n[S]\r\nK=3\r\n", "S", "K", "v",
         "[S]\r\nK=v\r\nK=2\r\n[S]\r\nK=3\r\n"},
        {"LF and a missing final newline become CR LF", "[S]\nA=1\n;x", "S", "A", "2",
         "[S]\r\nA=2\r\n;x\r\n"},
        {"blank lines kept", "\n\n[S]\n\nA=1\n\n", "S", "A", "2", "\r\n\r\n[S]\r\n\r\nA=2\r\n\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[S]\r\nA=1\r\n", "S", "A", "2",
         "\xEF\xBB\xBF[S]\r\nA=2\r\n"},
        {"binary bytes kept", "[X]\r\nB=\0\xFF\x81\r\n[S]\r\n"s, "S", "A", "2",
         "[X]\r\nB=\0\xFF\x81\r\n[S]\r\nA=2\r\n"s},
        {"empty value", "[S]\r\nA=1\r\n", "S", "A", "", "[S]\r\nA=\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniDocument ini(c.file);
        ini.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(ini.Bytes(), c.expected);
        EXPECT_EQ(IniDocument(ini.Bytes()).Value(c.section, c.key), c.value);
    }
}

TEST(IniTest, SuccessiveWritesToANewSectionStayTogether)
{
    IniDocument ini("[A]\r\nX=1\r\n");
    ini.WriteString("B", "K1", "1");
    ini.WriteString("A", "Y", "2");
    ini.WriteString("B", "K2", "2");
    EXPECT_EQ(ini.Bytes(), "[A]\r\nX=1\r\nY=2\r\n[B]\r\nK1=1\r\nK2=2\r\n");
}

}  // namespace
}  // namespace sorinda
