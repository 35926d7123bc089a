#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/replay/recording.h"
#include "app/window/input_observer.h"

namespace engine {
class App;
}

namespace commando::replay {

// Records a session played in the window into a file: at the start what it starts from (the build,
// the seed, the stored settings, the configuration, the window size, the device clock), then per game
// frame every input the window fed before it and the digest of the state after it, with one digest per
// active object every 10 s of game time. Each frame is on the disk once the next one begins.
class SessionRecorder : public window::InputObserver {
public:
    // Starts on an app run whose scenes are not opened yet (what the first scene writes is part of
    // the session, not of its start). None, with why, when the file cannot be written.
    static std::unique_ptr<SessionRecorder> start(const std::filesystem::path& file, engine::App& app, std::uint32_t seed,
                                                  int windowWidth, int windowHeight, std::string& why);

    void received(const SDL_Event& event, const window::CanvasViewport& viewport) override;
    void lockChecked() override;
    void paused(bool paused) override;

    // After each game frame.
    void frameDone(engine::App& app);
    int frames() const { return frames_; }
    std::uint32_t lastDigest() const { return lastDigest_; }

private:
    RecordingWriter writer_;
    FrameRecord pending_;
    window::CanvasViewport viewport_{0, 0, 0};  // none yet: the first event records it
    float frameTime_ = 0;
    int frames_ = 0;
    double nextCheckpoint_ = 0;
    std::uint32_t lastDigest_ = 0;
};

// The header of a session that starts on this app run now.
RecordingHeader sessionStart(engine::App& app, std::uint32_t seed, int windowWidth, int windowHeight);

// Whether the frame that just ended is a checkpoint (its objects' digests are kept): the first frame
// at or past each 10 s of game time. Moves nextCheckpoint on when it is.
bool isCheckpoint(double gameTime, double& nextCheckpoint);

// The recorded form of an event the window's input mapping takes; none for the others.
std::optional<InputItem> inputItemOf(const SDL_Event& event);

}  // namespace commando::replay
