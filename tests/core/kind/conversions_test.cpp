/*
 * Runs texts and numbers through three conversions and compares the results exactly. Two tables
 * drive the parameterised tests: the strict one holds long double results and uses NaN to mean
 * that an exception is expected, while the lenient one holds doubles and uses NaN to mean a NaN
 * result. The narrowing tests take long double values down to float, and the last one chains
 * strict parsing into narrowing to show which step raises the overflow.
 */
#include "core/kind/conversions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "core/base/errors.h"

namespace sorinda {
namespace {

// No accepted strict case has NaN as its value, so NaN is free to mark rejection. It compares
// unequal to itself, which is why the test asks isnan instead of using ==.
constexpr long double Bad = std::numeric_limits<long double>::quiet_NaN();

struct StrictCase {
    std::string text;
    char separator;
    long double expected;  // Bad: the text is rejected

    friend void PrintTo(const StrictCase& c, std::ostream* out)
    {
        *out << '"' << c.text << "\" with separator '" << c.separator << "'";
    }
};

class ConversionsStrictTest : public testing::TestWithParam<StrictCase> {};

TEST_P(ConversionsStrictTest, AcceptsOrRejectsTheWholeText)
{
    const StrictCase& c = GetParam();
    if (std::isnan(c.expected)) {
        try {
            StrictToFloat(c.text, c.separator);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            // The message must quote the text untouched: the case of three spaces expects three
            // spaces between the quotes.
            EXPECT_EQ(std::string(e.what()), "'" + c.text + "' は浮動小数点数ではありません");
        }
    } else {
        EXPECT_EQ(StrictToFloat(c.text, c.separator), c.expected);
    }
}

// Blanks around the number are allowed, tabs are not. The exponent has a limit of its own: 0e4999
// gives 0, while 0e5000 is rejected although its digits are zero. The range ends near 1.19e4932,
// so 1e4932 passes and 1.2e4932 fails, but 1e-4999 underflows to 0 without an error. The large
// values need a long double with a 15-bit exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsStrictTest,
    testing::Values(
        StrictCase{"1", '.', 1.0L}, StrictCase{" 2 ", '.', 2.0L},
        StrictCase{"  -1.25e+2   ", '.', -125.0L}, StrictCase{"-.5", '.', -0.5L},
        StrictCase{"+3.", '.', 3.0L}, StrictCase{".", '.', 0.0L}, StrictCase{"0.1", '.', 0.1L},
        StrictCase{"2e", '.', 2.0L}, StrictCase{"2e+", '.', 2.0L}, StrictCase{"1e-2", '.', 0.01L},
        StrictCase{"1e999", '.', 1e999L}, StrictCase{"1e4932", '.', 1e4932L},
        StrictCase{"0e4999", '.', 0.0L}, StrictCase{"1e-4999", '.', 0.0L},
        StrictCase{"1,5", ',', 1.5L}, StrictCase{"-", '.', Bad}, StrictCase{"+", '.', Bad},
        StrictCase{"", '.', Bad}, StrictCase{"   ", '.', Bad}, StrictCase{"1e4999", '.', Bad},
        StrictCase{"1.2e4932", '.', Bad}, StrictCase{"0e5000", '.', Bad},
        StrictCase{"\t1", '.', Bad}, StrictCase{"1\t", '.', Bad}, StrictCase{"1,5", '.', Bad},
        StrictCase{"1.5", ',', Bad}, StrictCase{"1/2", '.', Bad}, StrictCase{"1 2", '.', Bad},
        StrictCase{"0x10", '.', Bad}, StrictCase{"1.2.3", '.', Bad}, StrictCase{"1e2.5", '.', Bad},
        StrictCase{"e5", '.', Bad}, StrictCase{"+-1", '.', Bad}, StrictCase{"INF", '.', Bad},
        StrictCase{"-NAN", '.', Bad}));

struct LenientCase {
    std::string text;
    double expected;

    friend void PrintTo(const LenientCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class ConversionsLenientTest : public testing::TestWithParam<LenientCase> {};

TEST_P(ConversionsLenientTest, ReadsTheLongestLeadingNumber)
{
    const LenientCase& c = GetParam();
    const double value = LenientToFloat(c.text);
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(value)) << value;
        // NaN can't be compared by value, so the sign bit is what tells the result for +NAN from
        // the one for -NAN.
        EXPECT_EQ(std::signbit(value), std::signbit(c.expected));
    } else {
        EXPECT_EQ(value, c.expected);
    }
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Reading stops at the first character that doesn't fit: 0x1A gives the 0 before the x, and 2e-x
// drops its unfinished exponent. INF and NAN count only in capitals and after a sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsLenientTest,
    testing::Values(LenientCase{"abc", 0.0}, LenientCase{"1/2", 1.0}, LenientCase{"3x", 3.0},
                    LenientCase{".5", 0.5}, LenientCase{"1,5", 1.0}, LenientCase{"  -0.5xyz", -0.5},
                    LenientCase{"\t\n\v\f\r7", 7.0}, LenientCase{"0.1", 0.1},
                    LenientCase{"2e", 2.0}, LenientCase{"2e+", 2.0}, LenientCase{"2e-x", 2.0},
                    LenientCase{"1E2", 100.0}, LenientCase{"e5", 0.0}, LenientCase{".", 0.0},
                    LenientCase{"-", 0.0}, LenientCase{"+-5", 0.0}, LenientCase{"- 5", 0.0},
                    LenientCase{"0x1A", 0.0}, LenientCase{"+INF", Inf}, LenientCase{"-INF", -Inf},
                    LenientCase{"-INFINITY", -Inf}, LenientCase{"INF", 0.0},
                    LenientCase{"+Inf", 0.0}, LenientCase{"+NAN", NaN}, LenientCase{"-NAN", -NaN},
                    LenientCase{"NAN", 0.0}, LenientCase{"nan", 0.0}, LenientCase{"+nan", 0.0},
                    LenientCase{"1e400", Inf}, LenientCase{"-1e400", -Inf},
                    LenientCase{"1e-400", 0.0}));

TEST(ConversionsTest, NarrowToSingleRoundsToSingleAndRejectsFiniteValuesBeyondItsRange)
{
    EXPECT_EQ(NarrowToSingle(0.1L), 0.1f);
    EXPECT_EQ(NarrowToSingle(1e-50L), 0.0f);
    // This literal is slightly above FLT_MAX but rounds to it, so a plain comparison with FLT_MAX
    // before rounding would wrongly reject it.
    EXPECT_EQ(NarrowToSingle(3.4028235e38L), FLT_MAX);
    // Infinities and NaN pass through; the overflow error is for finite input.
    EXPECT_EQ(NarrowToSingle(-std::numeric_limits<long double>::infinity()),
              -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(NarrowToSingle(std::numeric_limits<long double>::quiet_NaN())));
    for (const long double tooLarge : {1e39L, -1e39L, 3.5e38L, 1e999L}) {
        try {
            NarrowToSingle(tooLarge);
            ADD_FAILURE() << "narrowed " << tooLarge;
        } catch (const EOverflow& e) {
            EXPECT_STREQ(e.what(), "浮動小数点数のオーバーフロー");
        }
    }
}

TEST(ConversionsTest, NarrowToSingleStrictTextWithinExtendedRangeOverflowsOnlyWhenNarrowed)
{
    EXPECT_THROW(NarrowToSingle(StrictToFloat("1e999")), EOverflow);
}

}  // namespace
}  // namespace sorinda
