/*
 * Checks that a log keeps its lines in the order they were written, each with its text and level.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

TEST(Log, KeepsLinesInOrderWithTheirLevel) {
    engine::Log log;
    log.info("first");
    log.error("second");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "first");
    EXPECT_EQ(log.lines()[1].level, engine::Log::Level::Error);
    EXPECT_TRUE(log.contains("second"));
    EXPECT_EQ(log.count("third"), 0);
}
