#include "app/window/play_window.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>

#include "app/window/audio/window_audio.h"
#include "app/replay/session_recorder.h"
#include "app/replay/state_digest.h"
#include "app/window/window_session.h"
#include "engine/run/app.h"
#include "scenes/build_scenes.h"
#include "utilities/take_screenshot.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace commando {

const char* const playHelp =
    "Plays the game in a desktop window (SDL2 and OpenGL 3.3). Without a display it says so in one\n"
    "line and falls back to the headless run: the bot plays the campaign (commando autoplay).\n"
    "\n"
    "Controls:\n"
    "  mouse                    point at and click buttons, toggles and sliders; drag or wheel scroll lists\n"
    "  W A S D                  move\n"
    "  mouse (cursor locked)    look around; a pause or any panel frees the cursor\n"
    "  left button              fire\n"
    "  right button             aim while held (the sniper zoom)\n"
    "  R                        reload\n"
    "  G                        throw a grenade\n"
    "  H                        use a first-aid kit\n"
    "  Q / E, mouse wheel       switch to the next weapon you own\n"
    "  Space                    jump\n"
    "  Escape                   back: pauses a mission, and resumes it\n"
    "  Left Alt                 in a mission, free the cursor to use the on-screen buttons with the\n"
    "                           mouse (press and hold them like a finger), and lock it again\n"
    "  F9                       save the frame as screenshot1.png, screenshot2.png, ... (the first\n"
    "                           number free) in the folder the game was started in\n";

namespace {

using Clock = std::chrono::steady_clock;

// Game frames run at most this many at a time to catch up; a longer stall is let go.
constexpr int catchUpLimit = 5;

// The frame as drawn, under the screenshot key's names: "screenshot<n>.png", n the first number free.
void saveScreenshot(window::WindowSession& session, const WindowOptions& options, int& count, std::ostream& out) {
    const std::filesystem::path folder = options.screenshotFolder.empty() ? std::filesystem::current_path() : options.screenshotFolder;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = nextScreenshotFile(folder, count);
    std::string problem = session.capture(file);
    out << (problem.empty() ? "Screen captured to " + file.string() : "commando: " + problem) << "\n";
}

}  // namespace

int runWindow(const WindowOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    std::string whyNot;
    const bool capturing = options.captureAfterFrames.has_value();
    auto session = window::WindowSession::open(std::max(options.width, 1), std::max(options.height, 1), !capturing, whyNot);
    if (!session) {
        out << "commando: no window can be opened (" << whyNot << ")"
            << (options.headlessFallback ? "; falling back to the headless run" : "") << "\n";
        return options.headlessFallback ? options.headlessFallback() : windowUnavailable;
    }

    engine::AppOptions appOptions;
    const std::uint32_t seed = appOptions.seed;
    appOptions.dataDirectory = options.dataDirectory;
    appOptions.configuration = options.configuration;
    appOptions.remoteSettings = options.remoteSettings;
    engine::App app(std::move(appOptions));
    app.log().setEcho([&out](const engine::Log::Line& line) {
        out << (line.level == engine::Log::Level::Error ? "error: " : "log: ") << line.text << "\n";
    });
    addBuildScenes(app.scenes(), app.configuration());
#ifdef __EMSCRIPTEN__
    app.application().setSystemOpener(true);  // addresses open in a new tab of the browser
#endif
    WindowOptions played = options;
    std::unique_ptr<replay::SessionRecorder> recorder;
    if (options.recordPath) {
        std::string why;
        recorder = replay::SessionRecorder::start(*options.recordPath, app, seed, options.width, options.height, why);
        if (!recorder) {
            out << "commando: the session cannot be recorded: " << why << "\n";
            return 1;
        }
        played.recorder = recorder.get();
    }
    app.scenes().openNow(0);
    int status = playInWindow(*session, app, played);
    if (recorder)
        out << "Recorded " << recorder->frames() << " frames into " << options.recordPath->string() << ", last digest "
            << replay::hexDigest(recorder->lastDigest()) << "\n";
    return status;
}

int playInWindow(window::WindowSession& session, engine::App& app, const WindowOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    const bool capturing = options.captureAfterFrames.has_value();
    const float frameTime = app.clock().frameTime;
    window::AudioOptions sound;
    sound.mute = options.mute;
    sound.file = options.audioOut;
    window::WindowAudio audio(sound, out);
    if (options.renderScale) session.renderScale().pin(options.renderScale);
    else if (!capturing) session.renderScale().pin(std::nullopt);  // a capture stays at full, the same everywhere
    if (options.recorder) session.observeInput(options.recorder);
    auto gameFrame = [&] {
        app.frame();
        if (options.recorder) options.recorder->frameDone(app);
    };
    if (capturing) {
        // Every game frame drawn, as fast as it comes, so the picture is the same on every machine.
        for (int frame = 0; frame < *options.captureAfterFrames; ++frame) {
            if (!session.pumpEvents(app)) break;
            gameFrame();
            audio.update(app, frameTime, false);
            session.followCursorLock(app);
            session.draw(app, frameTime);
            session.present();
        }
        session.draw(app, 0);
        std::string problem = session.capture(options.capturePath);
        session.observeInput(nullptr);
        if (!problem.empty()) {
            out << "commando: " << problem << "\n";
            return 1;
        }
        return 0;
    }

    // The window saves the drawn frame on f9 for every screen, so a screenshot key in a scene leaves
    // it to the window.
    app.service<ScreenshotSaving>().byFrontEnd = true;
    int screenshotCount = 0;

    // Game frames of a fixed 1/60 s, as many as real time asks for; drawn once per display frame.
    Clock::time_point last = Clock::now();
    double owed = 0;
    while (session.pumpEvents(app) && !app.application().quitRequested()) {
        Clock::time_point now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        owed = std::min(owed + elapsed, static_cast<double>(frameTime) * catchUpLimit);
        while (owed >= frameTime) {
            gameFrame();
            owed -= frameTime;
        }
        audio.update(app, elapsed, true);
        session.followCursorLock(app);
        if (session.input().takeCaptureRequest()) {
            session.draw(app, 0);
            saveScreenshot(session, options, screenshotCount, out);
        }
        session.draw(app, static_cast<float>(elapsed));
        session.present();
        // Without vertical sync (a virtual display), stay near 60 drawings a second.
        double spent = std::chrono::duration<double>(Clock::now() - now).count();
#ifdef __EMSCRIPTEN__
        // The page shows the frame and runs its events only when the game gives control back.
        emscripten_sleep(spent < frameTime * 0.9 ? static_cast<unsigned>((frameTime - spent) * 1000.0) : 0);
#else
        if (spent < frameTime * 0.9) SDL_Delay(static_cast<Uint32>((frameTime - spent) * 1000.0));
#endif
    }
    session.observeInput(nullptr);
    return 0;
}

}  // namespace commando
