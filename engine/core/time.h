#pragma once

namespace engine {

// The clocks of one app run, advanced by the frame.
struct Clock {
    float frameTime = 1.0f / 60.0f;  // real seconds per frame in headless runs
    float scale = 1.0f;
    float deltaTime = 0;          // game seconds of this frame (the physics step inside physics hooks)
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double gameTime = 0;          // scaled seconds since start
    double realTime = 0;          // real seconds since start
    int frame = 0;
    double physicsBacklog = 0;    // game seconds not yet stepped by physics
};

// The running app's clocks, read the way the game reads them. Outside a run (no App is current)
// every call throws NoCurrentRun: there is no stand-in clock to fall back on.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;

    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timePrecise();
    static float realtimeSinceStartup();
    static double realtimePrecise();
    static float scale();
    // Negative scales are refused (treated as 0): they would run time backwards.
    static void setScale(float scale);
    static int frameCount();

    static Clock& clock();
    static void setClock(Clock* clock);
};

}  // namespace engine
