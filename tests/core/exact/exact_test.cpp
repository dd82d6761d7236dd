#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "core/exact/number.h"
#include "core/exact/rational.h"
#include "core/exact/surd.h"

namespace sorinda {

void PrintTo(const Rational& r, std::ostream* out)
{
    *out << static_cast<long long>(r.num) << "/" << static_cast<long long>(r.den);
}

namespace {

constexpr Int Big = Limit / 2;

Rational R(Int num, Int den = 1) { return *MakeRational(num, den); }

struct OperationCase {
    const char* name;
    std::optional<Rational> (*operation)(Rational, Rational);
    Rational a;
    Rational b;
    std::optional<Rational> expected;
};

void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.name; }

class ExactOperationTest : public testing::TestWithParam<OperationCase> {};

TEST_P(ExactOperationTest, GivesLowestTermsOrRefuses)
{
    const OperationCase& c = GetParam();
    EXPECT_EQ(c.operation(c.a, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactOperationTest,
    testing::Values(OperationCase{"SumOfHalves", Add, R(1, 2), R(1, 2), R(1)},
                    OperationCase{"SumOfThirdAndSixth", Add, R(1, 3), R(1, 6), R(1, 2)},
                    OperationCase{"SumToZero", Add, R(3, 4), R(-3, 4), R(0)},
                    OperationCase{"SumOfLargeRefused", Add, R(Big), R(Big), std::nullopt},
                    OperationCase{"SumOfDenominatorsBeyondLimitRefused", Add, R(1, Big - 1),
                                  R(1, Big - 3), std::nullopt},
                    OperationCase{"ProductCancelsAcross", Times, R(2, 3), R(9, 4), R(3, 2)},
                    OperationCase{"ProductOfSigns", Times, R(-2, 5), R(-5, 2), R(1)},
                    OperationCase{"ProductWithZero", Times, R(0), R(7, 3), R(0)},
                    OperationCase{"ProductBeyondLimitRefused", Times, R(Big), R(4), std::nullopt},
                    OperationCase{"ProductOfLargeCancelling", Times, R(Big), R(1, Big), R(1)},
                    OperationCase{"QuotientByNegative", Quotient, R(1, 2), R(-3, 4), R(-2, 3)},
                    OperationCase{"QuotientByZeroRefused", Quotient, R(1), R(0), std::nullopt}));

TEST(ExactRationalTest, MakesLowestTermsWithAPositiveDenominator)
{
    EXPECT_EQ(MakeRational(6, -4), R(-3, 2));
    EXPECT_EQ(MakeRational(0, -5), R(0, 1));
    EXPECT_EQ(MakeRational(1, 0), std::nullopt);
    EXPECT_EQ(MakeRational(Limit, 1), std::nullopt);
    EXPECT_EQ(Mul(Limit / 4, 4), std::nullopt);
    EXPECT_EQ(Mul(-(Limit / 8), 4), -(Limit / 2));
}

TEST(ExactRationalTest, SaysItsSign)
{
    EXPECT_EQ(Sign(R(-1, 3)), -1);
    EXPECT_EQ(Sign(R(0)), 0);
    EXPECT_EQ(Sign(R(2, 7)), 1);
    EXPECT_EQ(Negated(R(2, 7)), R(-2, 7));
}

struct DecimalCase {
    const char* text;
    std::optional<Rational> expected;
};

void PrintTo(const DecimalCase& c, std::ostream* out) { *out << c.text; }

class ExactDecimalTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(ExactDecimalTest, ReadsTheNumberTextsOfTheConversions)
{
    EXPECT_EQ(ParseDecimal(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactDecimalTest,
    testing::Values(DecimalCase{"0.5", R(1, 2)}, DecimalCase{"-12.5e3", R(-12500)},
                    DecimalCase{"+1.25E-1", R(1, 8)}, DecimalCase{".", R(0)},
                    DecimalCase{"-0", R(0)}, DecimalCase{"3", R(3)},
                    DecimalCase{"1e40", std::nullopt}, DecimalCase{"1e-40", std::nullopt},
                    DecimalCase{"123456789012345678901234567890123456789", std::nullopt}));

struct SquareCase {
    Int value;
    Int outside;
    Int inside;
};

void PrintTo(const SquareCase& c, std::ostream* out) { *out << static_cast<long long>(c.value); }

class ExactSquareRootTest : public testing::TestWithParam<SquareCase> {};

TEST_P(ExactSquareRootTest, SimplifiesToAWholeTimesARootFreeOfSquares)
{
    const SquareCase& c = GetParam();
    const auto parts = SquareParts(c.value);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->first, c.outside);
    EXPECT_EQ(parts->second, c.inside);
    EXPECT_EQ(parts->first * parts->first * parts->second, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactSquareRootTest,
    testing::Values(SquareCase{1, 1, 1}, SquareCase{5, 1, 5}, SquareCase{8, 2, 2},
                    SquareCase{12, 2, 3}, SquareCase{49, 7, 1}, SquareCase{72, 6, 2},
                    SquareCase{1'000'003 * Int{1'000'003}, 1'000'003, 1},
                    SquareCase{999'983 * Int{1'000'003}, 1, 999'983 * Int{1'000'003}},
                    SquareCase{4 * 999'983 * Int{999'983}, 2 * 999'983, 1}));

TEST(ExactSquareRootTest, RefusesWhatIsTooLargeToFactor)
{
    EXPECT_EQ(SquareParts(Int{1'000'000'000'003} * 7), std::nullopt);
    EXPECT_EQ(Isqrt(Int{1} << 118), Int{1} << 59);
    EXPECT_EQ(Isqrt((Int{1} << 118) - 1), (Int{1} << 59) - 1);
}

TEST(ExactSurdTest, ApproximatesInExtendedPrecision)
{
    // (1 + √5)/2, the golden ratio.
    const Surd phi{R(1, 2), R(1, 2), 5};
    EXPECT_EQ(ToLong(phi), 0.5L + 0.5L * std::sqrt(5.0L));
    EXPECT_NEAR(static_cast<double>(ToLong(phi)), 1.6180339887498949, 1e-15);
    EXPECT_NEAR(static_cast<double>(ToLong(Surd{R(-3), R(-2, 3), 2})), -3.9428090415820634, 1e-15);
}

struct NumberCase {
    const char* name;
    Number value;
    std::optional<Rational> exact;
    long double approx;
    int sign;
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class ExactNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ExactNumberTest, StaysExactWhileItCanAndApproximateAlways)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(c.value.exact, c.exact);
    EXPECT_EQ(c.value.approx, c.approx);
    EXPECT_EQ(Sign(c.value), c.sign);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactNumberTest,
    testing::Values(NumberCase{"Sum", Exact(R(1, 3)) + Exact(R(1, 6)), R(1, 2), 0.5L, 1},
                    NumberCase{"Difference", Whole(1) - Exact(R(3, 2)), R(-1, 2), -0.5L, -1},
                    NumberCase{"Product", Whole(-4) * Exact(R(3, 8)), R(-3, 2), -1.5L, -1},
                    NumberCase{"Quotient", Whole(1) / Whole(4), R(1, 4), 0.25L, 1},
                    NumberCase{"OverflowFallsBack", Whole(Big) * Whole(4), std::nullopt,
                               static_cast<long double>(Big) * 4, 1},
                    NumberCase{"DivisionByZeroFallsBack", Whole(-1) / Whole(0), std::nullopt,
                               -std::numeric_limits<long double>::infinity(), -1},
                    NumberCase{"ApproximateStaysApproximate", Approx(0.25L) + Whole(1),
                               std::nullopt, 1.25L, 1},
                    NumberCase{"ZeroIsSignless", Exact(R(2, 3)) - Exact(R(4, 6)), R(0), 0.0L, 0}));

TEST(ExactNumberTest, ComparesExactlyWhereItCan)
{
    EXPECT_TRUE(Same(Exact(R(1, 3)), Whole(1) / Whole(3)));
    EXPECT_FALSE(Same(Exact(R(1, 3)), Approx(0.3333L)));
    EXPECT_TRUE(Same(Approx(0.5L), Exact(R(1, 2))));
}

}  // namespace
}  // namespace sorinda
