#include "engine/core/time.h"

namespace engine {

namespace {
Clock fallbackClock;
Clock* currentClock = &fallbackClock;
}  // namespace

Clock& Time::clock() { return *currentClock; }
void Time::setClock(Clock* clock) { currentClock = clock ? clock : &fallbackClock; }

float Time::deltaTime() { return clock().deltaTime; }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(clock().gameTime); }
double Time::timePrecise() { return clock().gameTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realTime); }
double Time::realtimePrecise() { return clock().realTime; }
float Time::scale() { return clock().scale; }
void Time::setScale(float scale) { clock().scale = scale > 0 ? scale : 0.0f; }
int Time::frameCount() { return clock().frame; }

}  // namespace engine
