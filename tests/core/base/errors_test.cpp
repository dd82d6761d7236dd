#include "core/base/errors.h"

#include <gtest/gtest.h>

using namespace sorinda;

TEST(ErrorsTest, DisplayMessageAddsAFullStopOnlyAfterCharactersThatSortAfterIt)
{
    const struct {
        const char* message;
        const char* shown;
    } table[] = {
        {"ゼロによる除算", "ゼロによる除算."},
        {"no printer", "no printer."},
        {"value 7", "value 7."},
        {"done.", "done."},
        {"(x)", "(x)"},
        {"a-", "a-"},
        {"'1,5'", "'1,5'"},
        {"", ""},
    };
    for (const auto& c : table) {
        EXPECT_EQ(DisplayMessage(c.message), c.shown) << c.message;
    }
}

TEST(ErrorsTest, CarryTheSystemMessages)
{
    EXPECT_STREQ(EConvertError::NotAFloat(" 1,5 ").what(), "' 1,5 ' は浮動小数点数ではありません");
    EXPECT_STREQ(EConvertError::NotAnInteger("").what(), "'' は整数ではありません");
    EXPECT_STREQ(EOverflow().what(), "浮動小数点数のオーバーフロー");
    EXPECT_STREQ(EZeroDivide().what(), "ゼロによる除算");
    EXPECT_STREQ(EIniFileException("/x/sorinda.INI").what(), "/x/sorinda.INI に書き込めません");
    EXPECT_STREQ(EIniReadError("/x/sorinda.INI", "読み取りの許可がありません").what(),
                 "/x/sorinda.INI を読み込めません (読み取りの許可がありません)");
}
