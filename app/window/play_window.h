#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "engine/services/configuration.h"
#include "engine/services/remote_settings.h"

namespace engine {
class App;
}

namespace commando {

namespace window {
class WindowSession;
}

namespace replay {
class SessionRecorder;
}

// `commando play`: the game in a desktop window.
struct WindowOptions {
    std::optional<std::filesystem::path> dataDirectory;  // none: stored settings in memory only
    engine::Configuration configuration = engine::Configuration::defaults();
    engine::RemoteSettings remoteSettings;
    int width = 1280, height = 720;  // window size in pixels; the canvas keeps its 16:9 inside
    // Set: draw this many game frames as fast as they come, write the last one to capturePath as a
    // PNG and close (for tests and screenshots).
    std::optional<int> captureAfterFrames;
    std::filesystem::path capturePath;
    // Set: what the window mixed is also written to this WAV file. mute: silent for the whole run,
    // the stored "Sound" left as it is.
    std::optional<std::filesystem::path> audioOut;
    bool mute = false;
    // The share of the window's resolution the 3D world is drawn at (0.25 to 1; the interface always
    // at full); none: chosen from the time the drawing takes, or full while capturing.
    std::optional<float> renderScale;
    // Where F9 saves the frames; empty: the working folder.
    std::filesystem::path screenshotFolder;
    // Set: the session is recorded into this file (runWindow starts the recorder).
    std::optional<std::filesystem::path> recordPath;
    replay::SessionRecorder* recorder = nullptr;  // told of every input and game frame
    // Without a display: the headless run to make instead, its exit status returned; none: only
    // windowUnavailable is returned.
    std::function<int()> headlessFallback;
    std::ostream* out = nullptr;  // log lines and messages; none: standard output
};

// The exit status when no window could be opened and no headless run was asked for.
inline constexpr int windowUnavailable = 3;

// The text `commando play --help` shows: what the window does and its controls.
extern const char* const playHelp;

// Opens the window on the scenes of the build, starting at build index 0, and plays until the
// window is closed or the game quits. Returns 0 when done, 1 when a capture could not be written,
// windowUnavailable (or the headless run's status) without a display.
int runWindow(const WindowOptions& options);

// The loop of runWindow on a window and an app run already made (tests bring their own scenes):
// game frames of a fixed 1/60 s as real time asks for them, drawn once per display frame, F9 saving
// the frame, until the window closes or the game quits; or, with captureAfterFrames, that many
// frames and the capture. Same status as runWindow.
int playInWindow(window::WindowSession& session, engine::App& app, const WindowOptions& options);

}  // namespace commando
