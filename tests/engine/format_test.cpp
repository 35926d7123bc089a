/*
 * Checks the functions that turn numbers into text and the one that parses an integer. Each test
 * runs a table of inputs with the exact text or value expected, chosen around limits, rounding
 * ties and signs. Only the first row of a table names Case; the element type is deduced from it.
 */
#include "engine/text/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

using namespace engine;

TEST(Format, WholeNumbers) {
    EXPECT_EQ(decimal(1040), "1040");
    EXPECT_EQ(decimal(INT_MIN), "-2147483648");

    struct Case {
        long long value;
        const char* text;
    };
    for (Case c : {Case{0, "0"}, {999, "999"}, {1040, "1,040"}, {-1234567, "-1,234,567"}, {100000, "100,000"},
                   {LLONG_MIN, "-9,223,372,036,854,775,808"}}) {
        EXPECT_EQ(groupedThousands(c.value), c.text) << c.value;
    }
}

TEST(Format, FixedWithoutDecimalsRoundsLikePrintf) {
    struct Case {
        float value;
        const char* text;
    };
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2. A small negative such
    // as -0.4 gives 0 with no minus sign. 16777217 has no float of its own and is already 16777216
    // before formatting.
    for (Case c : {Case{0.5f, "0"}, {1.5f, "2"}, {2.5f, "2"}, {2.51f, "3"}, {99.4f, "99"}, {-3.7f, "-4"},
                   {-0.4f, "0"}, {16777217.0f, "16777216"}, {1e20f, "100000002004087734272"}}) {
        EXPECT_EQ(fixedNoDecimals(c.value), c.text) << c.value;
    }
}

TEST(Format, ClockParts) {
    EXPECT_EQ(twoDigits(0), "00");
    EXPECT_EQ(twoDigits(7), "07");
    EXPECT_EQ(twoDigits(123), "123");
    // The padding counts digits and not the sign; longer numbers are never cut.
    EXPECT_EQ(twoDigits(-5), "-05");
    EXPECT_EQ(twoDigits(INT_MIN), "-2147483648");
    EXPECT_EQ(clockText(7, 5, 9), "07:05:09");
    EXPECT_EQ(clockText(23, 59, 59), "23:59:59");
}

TEST(Format, ShortestFloatReadsBackTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // Plain notation holds from 0.00001 up to 1e14; 1.5e-6 and 1e15 already use an exponent, with
    // a sign and at least two digits. Digits beyond those needed to identify the float become
    // zeros, as in 123456790000000. Negative zero keeps its sign.
    for (Case c : {Case{62.5f, "62.5"}, {75.0f, "75"}, {0.1f, "0.1"}, {-3.0f, "-3"}, {0.0f, "0"}, {-0.0f, "-0"},
                   {1.0f / 3.0f, "0.33333334"}, {16777216.0f, "16777216"}, {1e-5f, "0.00001"},
                   {1e14f, "100000000000000"},
                   {123456789e6f, "123456790000000"}, {3e10f, "30000000000"}, {1e15f, "1E+15"}, {1.5e-6f, "1.5E-06"}, {-2e20f, "-2E+20"},
                   {std::numeric_limits<float>::max(), "3.4028235E+38"},
                   {std::numeric_limits<float>::denorm_min(), "1E-45"}}) {
        EXPECT_EQ(shortestFloat(c.value), c.text) << c.value;
    }
    EXPECT_EQ(shortestFloat(std::nanf("")), "NaN");
    EXPECT_EQ(shortestFloat(-std::numeric_limits<float>::infinity()), "-Infinity");

    for (float value : {0.1f, 62.5f, 1.0f / 3.0f, 123456.79f, 7e-5f, 3.3e25f}) {
        EXPECT_EQ(std::stof(shortestFloat(value)), value) << shortestFloat(value);
    }
}

TEST(Format, ParseIntTakesOnlyWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Outer white space and one sign are accepted. Leading zeros do not count towards overflow,
    // while one step past either int limit gives no value instead of a wrapped one.
    for (Case c : {Case{"12", 12}, {"-7", -7}, {"+42", 42}, {"  5 \r\n", 5}, {"007", 7}, {"-0", 0},
                   {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"000000000000000000001", 1},
                   {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
                   {"99999999999999999999999", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
                   {"-", std::nullopt}, {"+-5", std::nullopt}, {"- 5", std::nullopt}, {"12x", std::nullopt},
                   {"1.5", std::nullopt}, {"1 2", std::nullopt}, {"0x10", std::nullopt}, {"1e3", std::nullopt}}) {
        EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
    }
}
