#include "core/base/cp932.h"

#include <gtest/gtest.h>

namespace sorinda {
namespace {

TEST(Cp932Test, RoundTripsCharactersOnlyTheWindowsCodePageHolds)
{
    struct Case {
        const char* utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {"①", "\x87\x40"},  {"髙", "\xFB\xFC"},
        {"﨑", "\xFA\xB1"}, {"ａＢ１", "\x82\x81\x82\x61\x82\x50"},
        {"ｱ", "\xB1"},      {"A=b", "A=b"},
        {"ソ", "\x83\x5C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(EncodeCp932(c.utf8), c.cp932);
        EXPECT_EQ(DecodeCp932(c.cp932), c.utf8);
    }
}

TEST(Cp932Test, StrictEncodingFailsOnCharactersWithoutACp932Form)
{
    EXPECT_EQ(EncodeCp932("pass😀"), std::nullopt);
    EXPECT_EQ(EncodeCp932("한"), std::nullopt);
    EXPECT_EQ(EncodeCp932("ok\xFF"), std::nullopt);  // not UTF-8 at all
    EXPECT_EQ(EncodeCp932(""), std::string());
}

TEST(Cp932Test, DecodingInvalidBytesGivesReplacementCharacters)
{
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"a\x80z", "a\uFFFDz"},
        {"\xA0\xFD\xFE\xFF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\x85\x40x", "\uFFFDx"},  // an unassigned pair is one character
        {"\x82", "\uFFFD"},        // a lead byte at the very end
        {"\x82\x0A", "\uFFFD\n"},  // a lead byte without a trail byte
        {std::string("\0\x82\xA0", 3), std::string("\0あ", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cp932));
        EXPECT_EQ(DecodeCp932(c.cp932), c.utf8);
    }
}

TEST(Cp932Test, LongTextsConvertWhole)
{
    std::string utf8;
    std::string cp932;
    for (int i = 0; i < 5000; ++i) {
        utf8 += "あa";
        cp932 +=
            "\x82\xA0"
            "a";
    }
    EXPECT_EQ(EncodeCp932(utf8), cp932);
    EXPECT_EQ(DecodeCp932(cp932), utf8);
}

}  // namespace
}  // namespace sorinda
