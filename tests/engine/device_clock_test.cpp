/*
 * Checks that DateTime::localNow() follows the application's device clock while an app is alive
 * and the system clock when there is none. The fixture sets the clock to a fixed moment before
 * each of its tests, so expected times can be written out in full. Tests then let frames run or
 * move the clock by hours, and read the result back through localNow().
 */
#include "engine/services/device_clock.h"

#include "tests/support/app_fixture.h"

using engine::DateTime;
using engine::DateTimeKind;

namespace {

// Reads the device clock when the application comes back to the foreground.
struct Resumed : engine::Component {
    ENGINE_COMPONENT(Resumed)
public:
    void onApplicationPause(bool paused) override {
        if (!paused) readOnResume = DateTime::localNow();
    }
    DateTime readOnResume;
};

class DeviceClockTest : public AppTest {
protected:
    // The default initializer of start runs before this body, so the clock is already set when a
    // test begins.
    DeviceClockTest() { app.deviceClock().set(start); }
    // 23:30 local time at UTC+02:00.
    DateTime start = *DateTime::fromParts(2026, 12, 23, 23, 30, 0, 0, DateTimeKind::Offset, 120);
};

TEST_F(DeviceClockTest, LocalNowReadsTheRunsClockAndItRunsWithRealTime) {
    // No frame has run yet, so the text can be compared exactly, down to the last fraction digit.
    EXPECT_EQ(DateTime::localNow().roundTripText(), "2026-12-23T23:30:00.0000000+02:00");
    runSeconds(90);
    // Real time is a sum of float frame times, a few ticks off whole seconds.
    EXPECT_NEAR((DateTime::localNow() - start).totalSeconds(), 90.0, 1e-3);
    EXPECT_EQ(DateTime::localNow().offsetMinutes(), 120);
}

TEST_F(DeviceClockTest, MovingTheClockCrossesDaysBothWays) {
    const struct {
        int hours;
        const char* expected;
    } moves[] = {
        {+1, "2026-12-24T00:30:00.0000000+02:00"},   // past midnight
        {-2, "2026-12-23T22:30:00.0000000+02:00"},   // and back before it
        {+26, "2026-12-25T00:30:00.0000000+02:00"},  // more than a day at once
        {-49, "2026-12-22T23:30:00.0000000+02:00"},
    };
    // The moves add up, because the clock is not reset between rows: 23:30 on the 23rd, +1 gives
    // 00:30 on the 24th, and -2 from there gives 22:30 on the 23rd.
    for (const auto& m : moves) {
        app.deviceClock().move(m.hours);
        EXPECT_EQ(DateTime::localNow().roundTripText(), m.expected) << m.hours;
    }
}

TEST_F(DeviceClockTest, ResumingReadsTheMovedClock) {
    auto& reader = make("reader").addComponent<Resumed>();
    app.setPaused(true);
    // Moved while paused, so the resume hook must see the new time: 23:30 on the 23rd plus 30
    // hours is 05:30 on the 25th.
    app.deviceClock().move(30);
    app.setPaused(false);
    EXPECT_EQ(reader.readOnResume.roundTripText(), "2026-12-25T05:30:00.0000000+02:00");
}

TEST(DeviceClockStart, ARunCanStartItsClockAtAGivenMoment) {
    engine::AppOptions options;
    options.deviceClockStart = DateTime::fromParts(2030, 1, 2, 3, 4, 5, 0, DateTimeKind::Offset, -300);
    engine::App app(std::move(options));
    EXPECT_EQ(DateTime::localNow().roundTripText(), "2030-01-02T03:04:05.0000000-05:00");
}

TEST(DeviceClockOutsideARun, LocalNowFallsBackToTheSystemClock) {
    DateTime before = DateTime::systemLocalNow();
    DateTime read = DateTime::localNow();
    EXPECT_GE(read, before);
    EXPECT_LT(read - before, engine::TimeSpan::fromSeconds(60));
}

}  // namespace
