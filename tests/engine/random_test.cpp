#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>

using engine::Random;

// The first outputs of the standard Mersenne twister seeded with 1 are 1791095845, 4282876139 and
// 3093770124 on every library; the draws below follow from them by our arithmetic alone.
TEST(Random, DrawsFromASeedAreTheSameOnEveryStandardLibrary) {
    Random values(1);
    EXPECT_FLOAT_EQ(values.value(), 0.41702201f);  // (1791095845 >> 8) / (2^24 - 1)
    EXPECT_FLOAT_EQ(values.value(), 0.99718481f);
    EXPECT_FLOAT_EQ(values.value(), 0.72032450f);

    Random whole(1);
    EXPECT_EQ(whole.range(0, 100), 45);  // 1791095845 mod 100
    EXPECT_EQ(whole.range(0, 100), 39);
    EXPECT_EQ(whole.range(-5, 5), -1);  // -5 + 3093770124 mod 10

    Random again(1);
    EXPECT_FLOAT_EQ(again.range(2.0f, 4.0f), 2.0f + 2.0f * 0.41702201f);
}

TEST(Random, FromAToBIncludesBothEnds) {
    EXPECT_EQ(Random::unitFromBits(0), 0.0f);
    EXPECT_EQ(Random::unitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_LT(Random::unitFromBits(0xFFFFFEFFu), 1.0f);
    EXPECT_EQ(Random::between(2.5f, 7.25f, 0.0f), 2.5f);
    EXPECT_EQ(Random::between(2.5f, 7.25f, 1.0f), 7.25f);
    // Just below 1, float rounding of min + (max - min) * unit would step past max.
    EXPECT_LE(Random::between(0.1f, 0.7f, 0.99999994f), 0.7f);
}

TEST(Random, WholeRangesCoverEveryValueAndNeverTheUpperBound) {
    Random random(3);
    int seen[6] = {};
    for (int i = 0; i < 600; ++i) {
        int drawn = random.range(10, 16);
        ASSERT_GE(drawn, 10);
        ASSERT_LT(drawn, 16);
        ++seen[drawn - 10];
    }
    for (int count : seen) EXPECT_GT(count, 50);
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(4, 1), 4);
    // The widest range does not overflow.
    for (int i = 0; i < 100; ++i) EXPECT_LT(random.range(INT_MIN, INT_MAX), INT_MAX);
}
