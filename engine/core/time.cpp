/*
 * Reads and scales time through one shared clock pointer, which setClock must set before the other
 * calls can work.
 */
#include "engine/core/time.h"

#include "engine/core/current_run.h"

namespace engine {

namespace {
Clock* currentClock = nullptr;
}  // namespace

Clock& Time::clock() { return currentOf(currentClock, "Time"); }
void Time::setClock(Clock* clock) { currentClock = clock; }

float Time::deltaTime() { return clock().deltaTime; }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
// Narrowing costs precision: past 65536 s a float moves in steps of about 0.008 s, unlike
// timePrecise.
float Time::time() { return static_cast<float>(clock().gameTime); }
double Time::timePrecise() { return clock().gameTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realTime); }
double Time::realtimePrecise() { return clock().realTime; }
float Time::scale() { return clock().scale; }
// NaN fails the comparison too, so it also becomes 0.
void Time::setScale(float scale) { clock().scale = scale > 0 ? scale : 0.0f; }
int Time::frameCount() { return clock().frame; }

}  // namespace engine
