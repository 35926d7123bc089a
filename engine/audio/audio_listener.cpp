/*
 * Keeps the master volume and a pausable clock in the current run's services; sources that play in
 * real time measure their progress on that clock.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/core/run_services.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// The run's audio state.
struct ListenerState {
    float volume = 1;
    bool paused = false;
    double pausedAt = 0;     // real time the current pause began
    double pausedTotal = 0;  // real seconds spent in pauses that have ended
};

ListenerState& state() { return RunServices::current().get<ListenerState>(); }

}  // namespace

float AudioListener::volume() { return state().volume; }

void AudioListener::setVolume(float volume) { state().volume = volume > 0 ? std::min(volume, 1.0f) : 0.0f; }

bool AudioListener::paused() { return state().paused; }

void AudioListener::setPaused(bool paused) {
    ListenerState& s = state();
    // A repeated pause must not move pausedAt, or the time already spent paused would count as
    // playback.
    if (s.paused == paused) return;
    double now = Time::realtimePrecise();
    if (paused)
        s.pausedAt = now;
    else
        s.pausedTotal += now - s.pausedAt;
    s.paused = paused;
}

double AudioListener::playbackTime() {
    const ListenerState& s = state();
    // Paused from 10 to 14, the clock reads 10 throughout, and at real time 20 it reads 16.
    double stopped = s.paused ? s.pausedAt : Time::realtimePrecise();
    return stopped - s.pausedTotal;
}

}  // namespace engine
