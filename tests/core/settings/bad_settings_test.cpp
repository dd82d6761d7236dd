// Settings files as they turn up on school computers — binary bytes, lines of
// 128 KB, sections and keys twice, no final line break, LF line ends, a UTF-8
// byte-order mark — each read by the reading rules: the first section and key
// of a name win, a byte-order mark is skipped, LF alone ends a line.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/settings/settings.h"
#include "support/settings_builders.h"
#include "support/settings_file_test.h"

namespace sorinda {
namespace {

using namespace std::string_literals;
using test::Describe;

class BadSettingsTest : public test::SettingsFileTest {
protected:
    void Write(const std::string& bytes)
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

// Far longer than a value may be, and four of them well inside the file size bound.
const std::string LongLine(1 << 17, 'x');

TEST_F(BadSettingsTest, OddFilesGiveTheValuesOfTheReadingRules)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(TSettings&)> differences;  // from the missing-key values
    };
    const std::vector<Case> cases = {
        {"binary bytes around and inside the lines",
         "\x00\xFF\xFE\x01junk\x00\r\n[Color]\r\n\x80\x81\x00=\xFF\r\nGBack=clRed\r\n"
         "[Size]\r\nGLine1=5\x1A\r\nGLine2=\x01\x02\r\nPlotLine=7\r\n\x1A\x1B\x7F\r\n"
         "[Kanri]\r\nKanriPass=\x01\xFF\x80\r\n"s,
         [](TSettings& s) {
             s.ColorGBack = 0x000000FF;
             s.SizePlotLine = 7;
             s.KanriPass = "\x01\xFF\x80";
         }},
        {"lines of 128 KB",
         "; " + LongLine + "\r\n[Color]\r\nGMem=clRed\r\n[Size]\r\nGLine1=" +
             std::string(1 << 17, '7') + "\r\nGLine2=3\r\n" + LongLine + "\r\n[Kanri]\r\n" +
             "KanriPass=" + LongLine + "\r\nisKanriPass=1\r\n",
         [](TSettings& s) {
             s.ColorGMem = 0x000000FF;
             s.SizeGLine2 = 3;
             s.isKanriPass = true;
             s.KanriPass = std::string(2047, 'x');
         }},
        {"sections and keys twice",
         "[size]\r\nPlotLine=3\r\nPLOTLINE=4\r\n[Window]\r\nWinMax=1\r\nwinmax=0\r\n"
         "[SIZE]\r\nPlotLine=5\r\nGLine1=2\r\n[Window]\r\nInputAssist=1\r\n"
         "[Color]\r\nGBack=clRed\r\ngback=clBlue\r\n",
         [](TSettings& s) {
             s.SizePlotLine = 3;
             s.WinMax = true;
             s.ColorGBack = 0x000000FF;
         }},
        {"no line break after the last line",
         "[Size]\r\nPlotLine=6\r\n[Kanri]\r\nisKanriPass=1\r\nKanriPass=abc",
         [](TSettings& s) {
             s.SizePlotLine = 6;
             s.isKanriPass = true;
             s.KanriPass = "abc";
         }},
        {"LF line ends",
         "[Color]\nGBack=clNavy\nGLine1=$FF\n[Size]\nGXYLine=4\n[Window]\nInputAssist=1\n"
         "[Kanri]\nKanriPass=xyz\n",
         [](TSettings& s) {
             s.ColorGBack = 0x00800000;
             s.ColorGLine1 = 0x000000FF;
             s.SizeGXYLine = 4;
             s.InputAssist = true;
             s.KanriPass = "xyz";
         }},
        {"CR LF and LF mixed", "[Size]\r\nGLine1=2\nGLine2=3\r\n[Kanri]\nKanriPass=ab\r\n",
         [](TSettings& s) {
             s.SizeGLine1 = 2;
             s.SizeGLine2 = 3;
             s.KanriPass = "ab";
         }},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[Color]\r\nGBack=clRed\r\n[Window]\r\nWinMax=1\r\n",
         [](TSettings& s) {
             s.ColorGBack = 0x000000FF;
             s.WinMax = true;
         }},
        {"byte-order mark and LF line ends", "\xEF\xBB\xBF[Size]\nPlotLine=9\n",
         [](TSettings& s) { s.SizePlotLine = 9; }},
        {"byte-order mark alone", "\xEF\xBB\xBF", [](TSettings&) {}},
        {"empty file", "", [](TSettings&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        TSettings expected = DefaultSettings();
        c.differences(expected);
        TSettings loaded;
        ASSERT_NO_THROW(LoadSettings(loaded, path_));
        EXPECT_EQ(Describe(loaded), Describe(expected));
        EXPECT_EQ(loaded.KanriPass, expected.KanriPass);
    }
}

// A colour that is not one stops the load with its text in the message, as the
// reading rules cut it; the colours read before it are kept.
TEST_F(BadSettingsTest, OddColoursStopTheLoadNamingTheTextAsRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string shownText;
    };
    const std::vector<Case> cases = {
        {"control bytes", "[Color]\r\nGBack=clRed\r\nGLine1=\x01\x02\r\n", "\x01\x02"},
        {"a NUL byte", "[Color]\r\nGBack=clRed\r\nGLine1=ab\0cd\r\n"s, "ab"},
        {"a value of 128 KB", "[Color]\r\nGBack=clRed\r\nGLine1=" + LongLine + "\r\n",
         std::string(2047, 'x')},
        {"a key twice, the first bad", "[Color]\r\nGBack=clRed\r\nGLine1=red\r\nGLine1=clRed\r\n",
         "red"},
        // CP932 "赤" (red) is shown in UTF-8.
        {"a Japanese colour name", "[Color]\r\nGBack=clRed\r\nGLine1=\x90\xd4\r\n", "\xE8\xB5\xA4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        TSettings loaded;
        try {
            LoadSettings(loaded, path_);
            ADD_FAILURE() << "the load went through";
        } catch (const EConvertError& e) {
            const std::string expected = "'" + c.shownText + "' は整数ではありません";
            EXPECT_EQ(std::string(e.what()), expected);
        }
        EXPECT_EQ(loaded.ColorGBack, 0x000000FF);
        EXPECT_EQ(loaded.ColorGLine1, 0);
        EXPECT_EQ(loaded.SizePlotLine, 0);
    }
}

}  // namespace
}  // namespace sorinda
