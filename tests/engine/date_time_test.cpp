/*
 * Checks dates and time spans counted in ticks of a ten-millionth of a second: their exact text
 * form, comparison, arithmetic and limits. Most tests parse or build a moment, work on it, and
 * compare the text it gives back, since that text shows date, fraction and offset at once. Results
 * beyond the first or last moment are expected to stop at that limit and not to wrap.
 */
#include "engine/text/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/text/format.h"

using namespace engine;

namespace {

DateTime parsed(const char* text) {
    auto time = DateTime::parseRoundTrip(text);
    EXPECT_TRUE(time.has_value()) << text;
    // A text that does not parse fails the test, but a default value is returned so the remaining
    // checks can run without reading an empty optional.
    return time.value_or(DateTime());
}

}  // namespace

TEST(DateTime, RoundTripTextReadsBackToTheSameText) {
    struct Case {
        const char* text;
        DateTimeKind kind;
        int offsetMinutes;
    };
    // The ending decides the kind: a signed offset, Z, or nothing. "+00:00" and "Z" both mean
    // offset 0 but stay different kinds, otherwise the text could not be given back unchanged.
    for (Case c : {Case{"2026-12-23T08:03:15.0000000+00:00", DateTimeKind::Offset, 0},
                   {"2026-12-23T08:03:15.1234567-05:30", DateTimeKind::Offset, -330},
                   {"2026-12-23T08:03:15.0000001Z", DateTimeKind::Utc, 0},
                   {"2026-12-23T08:03:15.0000000", DateTimeKind::NoOffset, 0},
                   {"2024-02-29T23:59:59.9999999+14:00", DateTimeKind::Offset, 840},
                   {"2000-02-29T00:00:00.0000000-14:00", DateTimeKind::Offset, -840},
                   {"0001-01-01T00:00:00.0000000", DateTimeKind::NoOffset, 0},
                   {"9999-12-31T23:59:59.9999999Z", DateTimeKind::Utc, 0}}) {
        DateTime time = parsed(c.text);
        EXPECT_EQ(time.roundTripText(), c.text);
        EXPECT_EQ(time.kind(), c.kind) << c.text;
        EXPECT_EQ(time.offsetMinutes(), c.offsetMinutes) << c.text;
    }

    DateTime time = parsed("2026-12-23T08:03:15.1234567-05:30");
    EXPECT_EQ(time.year(), 2026);
    EXPECT_EQ(time.month(), 12);
    EXPECT_EQ(time.day(), 23);
    EXPECT_EQ(time.hour(), 8);
    EXPECT_EQ(time.minute(), 3);
    EXPECT_EQ(time.second(), 15);
    EXPECT_EQ(time.fractionTicks(), 1234567);
}

TEST(DateTime, RejectsEveryOtherText) {
    // The form is fixed: seven fraction digits, capital T and Z, two-digit offset parts and
    // nothing around it. Values are checked too: 2100 is no leap year, the offset may not pass
    // 14:00, and hour 24 and second 60 are refused.
    for (const char* text : {"", "2026-12-23", "2026-12-23T08:03:15", "2026-12-23T08:03:15+00:00",
                             "2026-12-23T08:03:15.000000+00:00", "2026-12-23T08:03:15.00000000Z",
                             "2026-12-23 08:03:15.0000000Z", "2026-12-23T08:03:15.0000000z",
                             "2026-12-23T08:03:15.0000000+0000", "2026-12-23T08:03:15.0000000+00:00Z",
                             "2026-12-23T08:03:15.0000000 ", " 2026-12-23T08:03:15.0000000",
                             "2026-12-23T08:03:15.0000000+14:01", "2026-12-23T08:03:15.0000000+05:60",
                             "2026-12-23T08:03:15.0000000+1:00", "2026-13-01T00:00:00.0000000Z",
                             "2026-00-01T00:00:00.0000000Z", "2026-04-31T00:00:00.0000000Z",
                             "2026-02-29T00:00:00.0000000Z", "2100-02-29T00:00:00.0000000Z",
                             "0000-12-31T00:00:00.0000000Z", "2026-12-23T24:00:00.0000000Z",
                             "2026-12-23T08:60:00.0000000Z", "2026-12-23T08:03:60.0000000Z",
                             "2026-12-2aT08:03:15.0000000Z", "+026-12-23T08:03:15.0000000Z"}) {
        EXPECT_FALSE(DateTime::parseRoundTrip(text).has_value()) << text;
    }
    EXPECT_FALSE(DateTime::fromParts(2026, 2, 29, 0, 0, 0).has_value());
    EXPECT_FALSE(DateTime::fromParts(10000, 1, 1, 0, 0, 0).has_value());
    // Ten million ticks would be a whole second, so the largest fraction is 9,999,999.
    EXPECT_FALSE(DateTime::fromParts(2026, 1, 1, 0, 0, 0, 10'000'000).has_value());
    EXPECT_FALSE(DateTime::fromParts(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Offset, 841).has_value());
}

TEST(DateTime, ComparesAndSubtractsInstants) {
    DateTime utc = parsed("2026-12-23T08:00:00.0000000Z");
    DateTime sameInstant = parsed("2026-12-23T10:00:00.0000000+02:00");
    DateTime earlier = parsed("2026-12-23T09:00:00.0000000+02:00");
    // Equality and order go by the instant, not the written clock time: 10:00 at +02:00 is 08:00
    // in UTC.
    EXPECT_EQ(utc, sameInstant);
    EXPECT_LT(earlier, utc);
    EXPECT_GT(utc, earlier);
    EXPECT_EQ((utc - earlier).totalHours(), 1.0);
    EXPECT_EQ((earlier - utc).totalSeconds(), -3600.0);
    EXPECT_EQ(utc.toOffset(-90).roundTripText(), "2026-12-23T06:30:00.0000000-01:30");
    EXPECT_EQ(utc.toOffset(-90), utc);
}

TEST(DateTime, TimeSpanPartsCarryTheSign) {
    struct Case {
        TimeSpan span;
        int days, hours, minutes, seconds;
    };
    // Parts are cut towards zero and share the span's sign: -90061 s is -(86400 + 3600 + 60 + 1),
    // so every part is -1. The last case is 0.4 of a tick and rounds to none.
    for (Case c : {Case{TimeSpan::fromHours(30), 1, 6, 0, 0},
                   {TimeSpan::fromHours(24) - TimeSpan::fromSeconds(1), 0, 23, 59, 59},
                   {TimeSpan::fromSeconds(-90061), -1, -1, -1, -1},
                   {TimeSpan::fromSeconds(0.4e-7), 0, 0, 0, 0}}) {
        EXPECT_EQ(c.span.days(), c.days) << c.span.ticks;
        EXPECT_EQ(c.span.hours(), c.hours) << c.span.ticks;
        EXPECT_EQ(c.span.minutes(), c.minutes) << c.span.ticks;
        EXPECT_EQ(c.span.seconds(), c.seconds) << c.span.ticks;
    }
    TimeSpan left = TimeSpan::fromHours(24) - TimeSpan::fromSeconds(1);
    EXPECT_EQ(clockText(left.hours(), left.minutes(), left.seconds()), "23:59:59");
    EXPECT_EQ(TimeSpan::fromSeconds(0.5).ticks, 5'000'000);
    // A sixtieth of a second is 166,666.67 ticks, so seconds are rounded to the nearest tick and
    // not cut.
    EXPECT_EQ(TimeSpan::fromSeconds(1.0 / 60.0).ticks, 166'667);
    EXPECT_EQ(TimeSpan::fromMinutes(90).totalHours(), 1.5);
    EXPECT_EQ(TimeSpan::fromDays(-2).totalDays(), -2.0);
}

TEST(DateTime, AddsSpansAndReadsUnixSeconds) {
    EXPECT_EQ(DateTime::fromUnixSeconds(0).roundTripText(), "1970-01-01T00:00:00.0000000Z");
    DateTime claim = DateTime::fromUnixSeconds(1798012995);
    EXPECT_EQ(claim.roundTripText(), "2026-12-23T08:03:15.0000000Z");

    EXPECT_EQ((claim + TimeSpan::fromHours(30)).roundTripText(), "2026-12-24T14:03:15.0000000Z");
    EXPECT_EQ((claim - TimeSpan::fromDays(365)).roundTripText(), "2025-12-23T08:03:15.0000000Z");
    DateTime ticking = claim;
    // Half a second is a whole number of ticks, so 60 additions come to exactly 30 s with no
    // drift.
    for (int frame = 0; frame < 60; ++frame) ticking += TimeSpan::fromSeconds(0.5);
    EXPECT_EQ(ticking.roundTripText(), "2026-12-23T08:03:45.0000000Z");
    EXPECT_EQ((ticking - claim).totalSeconds(), 30.0);

    // Two hours after 23:00 on 28 February of a leap year is 01:00 on the 29th, and the offset of
    // 60 minutes is kept.
    DateTime leap = *DateTime::fromParts(2024, 2, 28, 23, 0, 0, 0, DateTimeKind::Offset, 60);
    EXPECT_EQ((leap + TimeSpan::fromHours(2)).roundTripText(), "2024-02-29T01:00:00.0000000+01:00");
}

TEST(DateTime, SaturatesAtTheFirstAndLastMoment) {
    EXPECT_EQ((DateTime::maxValue() + TimeSpan::fromDays(1)).roundTripText(), "9999-12-31T23:59:59.9999999");
    EXPECT_EQ((DateTime::minValue() - TimeSpan::fromSeconds(1)).roundTripText(), "0001-01-01T00:00:00.0000000");
    // The sum has to be limited before it overflows, as signed overflow is undefined in C++.
    EXPECT_EQ((DateTime::minValue() + TimeSpan{LLONG_MAX}).roundTripText(), "9999-12-31T23:59:59.9999999");
    EXPECT_EQ(DateTime::fromUnixSeconds(LLONG_MIN).roundTripText(), "0001-01-01T00:00:00.0000000Z");
    EXPECT_EQ(DateTime::fromUnixSeconds(LLONG_MAX).roundTripText(), "9999-12-31T23:59:59.9999999Z");
    // A moment without an offset is converted as if it were UTC, so the clock moves on by the
    // hour. One hour the other way would fall before year 1, so the clock time stays at the first
    // moment.
    EXPECT_EQ(DateTime::minValue().toOffset(60).roundTripText(), "0001-01-01T01:00:00.0000000+01:00");
    EXPECT_EQ(DateTime::minValue().toOffset(-60).roundTripText(), "0001-01-01T00:00:00.0000000-01:00");

    EXPECT_EQ(TimeSpan::fromHours(LLONG_MAX).ticks, LLONG_MAX);
    EXPECT_EQ(TimeSpan::fromDays(LLONG_MIN).ticks, LLONG_MIN);
    EXPECT_EQ(TimeSpan::fromSeconds(1e300).ticks, LLONG_MAX);
    EXPECT_EQ(TimeSpan::fromSeconds(-1e300).ticks, LLONG_MIN);
    // NaN has no integer value to convert to, so it is given a result of its own, zero.
    EXPECT_EQ(TimeSpan::fromSeconds(std::nan("")).ticks, 0);
    // The lowest 64-bit value has no positive counterpart, so its negation becomes the highest
    // one.
    EXPECT_EQ((-TimeSpan{LLONG_MIN}).ticks, LLONG_MAX);
    EXPECT_EQ((TimeSpan{LLONG_MAX} + TimeSpan{1}).ticks, LLONG_MAX);
    EXPECT_EQ((TimeSpan{LLONG_MIN} - TimeSpan{1}).ticks, LLONG_MIN);
    // The range is one tick short of 3652059 days, and only whole days are counted.
    EXPECT_EQ((DateTime::maxValue() - DateTime::minValue()).days(), 3652058);
}

TEST(DateTime, LocalNowReadsBackUnchanged) {
    DateTime now = DateTime::localNow();
    EXPECT_EQ(now.kind(), DateTimeKind::Offset);
    auto again = DateTime::parseRoundTrip(now.roundTripText());
    ASSERT_TRUE(again.has_value());
    // The seven fraction digits hold every tick, so nothing of the current time is lost in the
    // text.
    EXPECT_EQ(again->ticks(), now.ticks());
    EXPECT_EQ(again->offsetMinutes(), now.offsetMinutes());
}
