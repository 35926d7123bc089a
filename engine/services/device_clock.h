#pragma once

#include "engine/core/time.h"
#include "engine/text/date_time.h"

namespace engine {

// The device's local date and time for one app run: the one source the game reads it from
// (DateTime::localNow()). It starts at the system's local time when the run begins (or at a moment
// set for the run) and then runs with the run's real time, so a headless run repeats exactly once
// its start is set. The scenario runner moves it by whole hours, like a player changing the clock.
class DeviceClock : public DateTime::LocalTimeSource {
public:
    // Reads its passing time from the run's clocks.
    explicit DeviceClock(const Clock& clock);

    // The local date and time now.
    DateTime now() const override;
    // From now on the clock reads this moment, then runs on from it.
    void set(DateTime moment);
    // Moves the clock forward (positive) or back (negative) by whole hours.
    void move(int hours);

    // The running app's device clock, which localNow() reads; none outside a run (localNow() then
    // reads the system clock).
    static DeviceClock* current();
    static void setCurrent(DeviceClock* clock);

private:
    const Clock& clock_;
    DateTime setAt_;        // the moment the clock read when last set
    double realTimeAt_ = 0;  // the run's real time then
};

}  // namespace engine
