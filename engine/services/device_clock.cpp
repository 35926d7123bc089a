/*
 * Computes local time on demand from two readings taken together, the set moment and the run's
 * real time then.
 */
#include "engine/services/device_clock.h"

namespace engine {

namespace {
DeviceClock* currentClock = nullptr;
}  // namespace

DeviceClock::DeviceClock(const Clock& clock) : clock_(clock) { set(DateTime::systemLocalNow()); }

DateTime DeviceClock::now() const { return setAt_ + TimeSpan::fromSeconds(clock_.realTime - realTimeAt_); }

void DeviceClock::set(DateTime moment) {
    setAt_ = moment;
    realTimeAt_ = clock_.realTime;
}

// Starts from now(), not setAt_, so the time run since the last set is kept.
void DeviceClock::move(int hours) { set(now() + TimeSpan::fromHours(hours)); }

DeviceClock* DeviceClock::current() { return currentClock; }
void DeviceClock::setCurrent(DeviceClock* clock) {
    currentClock = clock;
    DateTime::setLocalTimeSource(clock);
}

}  // namespace engine
