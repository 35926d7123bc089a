/*
 * Rebuilds a recorded session's starting state, plays its frames again and checks the state's
 * digest after each one. runReplay reads the file, makes an app from the header, then per frame
 * hands the recorded items to Feeder, runs app.frame() and compares digests. Items must go in
 * before their frame and in the recorded order, or the state can drift from the recording. The
 * viewport and the frame time carry over between frames, since the recording notes only their
 * changes.
 */
#include "app/replay/replayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <variant>

#include "app/replay/build_version.h"
#include "app/replay/recording.h"
#include "app/replay/session_recorder.h"
#include "app/replay/state_digest.h"
#include "app/window/input_mapping.h"
#include "app/window/window_session.h"
#include "engine/run/app.h"
#include "engine/text/format.h"
#include "scenes/build_scenes.h"

namespace commando::replay {

namespace {

// How many of the log's lines the end of a replay shows.
constexpr std::size_t lastLogLines = 10;

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", value);
    return text;
}

// Null stands for a key that is not there. Strings are quoted and ints are not, so a setting that
// turned from the int 5 to the text 5 shows as 5 -> "5".
std::string shown(const std::variant<int, std::string>* value) {
    if (!value) return "(absent)";
    if (const int* number = std::get_if<int>(value)) return engine::decimal(*number);
    return "\"" + std::get<std::string>(*value) + "\"";
}

// Seeds a store of its own from the header, so the settings saved on the replaying machine have no
// part in the result. Each value goes back with its recorded type: the variant holds an int or a
// string, so the else branch can count on a string.
engine::AppOptions appOptionsFor(const RecordingHeader& header) {
    engine::AppOptions options;
    options.frameTime = header.frameTime;
    options.seed = header.seed;
    options.settings = engine::StoredSettings::inMemory();
    for (const auto& [key, value] : header.storedSettings) {
        if (const int* number = std::get_if<int>(&value))
            options.settings->setInt(key, *number);
        else
            options.settings->setString(key, std::get<std::string>(value));
    }
    for (const auto& [name, value] : header.configuration) options.configuration.set(name, value);
    for (const auto& [name, value] : header.remoteSettings) options.remoteSettings.set(name, value);
    options.deviceClockStart = engine::DateTime::parseRoundTrip(header.deviceClockStart);
    return options;
}

// Feeds recorded inputs through the window's input mapping, as the window fed them.
class Feeder {
public:
    // The reverse of inputItemOf: sets the event fields it saved, then hands the event to the
    // input mapping. A field the mapping newly reads has to be added in both places. The last four
    // kinds have no event of their own and return before that call.
    void feed(const InputItem& item, engine::App& app) {
        using Kind = InputItem::Kind;
        SDL_Event event{};
        switch (item.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                event.type = item.kind == Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.keysym.scancode = static_cast<SDL_Scancode>(item.code);
                event.key.repeat = item.flag ? 1 : 0;
                break;
            case Kind::MouseMotion:
                event.type = SDL_MOUSEMOTION;
                event.motion.x = item.x, event.motion.y = item.y, event.motion.xrel = item.dx, event.motion.yrel = item.dy;
                break;
            case Kind::MouseDown:
            case Kind::MouseUp:
                event.type = item.kind == Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                event.button.button = static_cast<Uint8>(item.code);
                event.button.x = item.x, event.button.y = item.y;
                break;
            case Kind::MouseWheel:
                event.type = SDL_MOUSEWHEEL;
                event.wheel.y = item.dy, event.wheel.preciseY = item.amount;
                break;
            case Kind::FingerDown:
            case Kind::FingerUp:
            case Kind::FingerMotion:
                event.type = item.kind == Kind::FingerDown ? SDL_FINGERDOWN : item.kind == Kind::FingerUp ? SDL_FINGERUP : SDL_FINGERMOTION;
                event.tfinger.fingerId = item.code;
                event.tfinger.x = item.fx, event.tfinger.y = item.fy;
                break;
            case Kind::Text:
                event.type = SDL_TEXTINPUT;
                // The text goes in as an argument to %s, so a typed percent sign stays a plain
                // character; snprintf also cuts it to the event's buffer and ends it with a null.
                std::snprintf(event.text.text, sizeof event.text.text, "%s", item.text.c_str());
                break;
            // Stays in force for later items and frames; the recorder puts one just before the
            // first event that needs it.
            case Kind::Viewport: viewport_ = {item.scale, item.fx, item.fy}; return;
            case Kind::LockCheck: input_.followLock(app); return;
            case Kind::Paused: app.setPaused(item.flag); return;
            case Kind::FrameTime: app.clock().frameTime = item.amount; return;
        }
        input_.handle(event, app, viewport_);
    }

private:
    window::WindowInput input_;
    window::CanvasViewport viewport_;
};

// The first object whose digest differs from the recorded ones, as a line.
std::string firstDifferentObject(const StateDigest& replayed, const std::vector<std::uint32_t>& recorded) {
    // Objects are matched by position among the active ones, not by name. With A, B, C recorded
    // and A, C replayed, position 2 compares C with B and, as their digests differ, names C as
    // active object 2.
    std::size_t count = std::min(replayed.objects.size(), recorded.size());
    for (std::size_t i = 0; i < count; ++i)
        if (replayed.objects[i].digest != recorded[i])
            return "\"" + replayed.objects[i].name + "\" (active object " + engine::decimal(static_cast<int>(i + 1)) + ")";
    if (replayed.objects.size() != recorded.size())
        return "the number of active objects: " + engine::decimal(static_cast<int>(replayed.objects.size())) + ", recorded " +
               engine::decimal(static_cast<int>(recorded.size()));
    // The total also covers the scene's name, the clock and the counters, so it can differ while
    // each object agrees.
    return "none (only the scene, the clocks or the counters)";
}

}  // namespace

int runReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    const std::string name = options.file.string();
    ReadResult read = readRecording(options.file, buildVersion());
    if (read.status == ReadResult::Status::NotARecording) {
        err << "commando replay: " << name << ": " << read.problem << "\n";
        return 1;
    }
    if (read.status == ReadResult::Status::WrongVersion) {
        err << "commando replay: " << name << " was recorded by version " << read.recording.header.version
            << "; this build is version " << buildVersion() << "\n";
        return 1;
    }
    const Recording& recording = read.recording;
    const RecordingHeader& header = recording.header;
    if (read.status == ReadResult::Status::Cut)
        out << "commando replay: " << name << " is cut short (" << read.problem << "): replaying its "
            << recording.frames.size() << " whole frames\n";
    out << "Replaying " << name << ": version " << header.version << ", seed " << header.seed << ", window "
        << header.windowWidth << " x " << header.windowHeight << ", " << recording.frames.size() << " frames\n";

    std::unique_ptr<window::WindowSession> session;
    // Pictures need a window session even without --window. If none opens, session stays null and
    // the replay goes on, as the steps below test it before drawing.
    if (options.window || options.shotsFolder) {
        std::string whyNot;
        session = window::WindowSession::open(header.windowWidth, header.windowHeight, false, whyNot);
        if (!session) out << "commando replay: no window can be opened (" << whyNot << "); replaying without pictures\n";
    }
    if (options.shotsFolder) std::filesystem::create_directories(*options.shotsFolder);

    engine::App app(appOptionsFor(header));
    addBuildScenes(app.scenes(), app.configuration());
    // Opened after the settings are seeded, so that what the first scene writes is written again
    // here and counts as a change in the report at the end.
    app.scenes().openNow(0);

    Feeder feeder;
    double nextCheckpoint = 0;
    std::optional<std::size_t> departedAt;
    std::size_t played = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point pace = Clock::now();
    for (const FrameRecord& frame : recording.frames) {
        for (const InputItem& item : frame.inputs) feeder.feed(item, app);
        app.frame();
        ++played;
        StateDigest digest = StateDigest::of(app);
        const double gameTime = app.clock().gameTime;
        // Only the first departure is kept and told. The loop then runs on, because single objects
        // can be compared only at a frame recorded with object digests; if the replay stops before
        // one comes, no object is named.
        if (!departedAt && digest.total != frame.digest) {
            departedAt = played;
            out << "The replay departs from the recording at frame " << played << " (game time " << seconds(gameTime)
                << "): digest " << hexDigest(digest.total) << ", recorded " << hexDigest(frame.digest) << "\n";
        }
        if (departedAt && frame.objectDigests) {
            out << "First object that differs, at frame " << played << ": "
                << firstDifferentObject(digest, *frame.objectDigests) << "\n";
            break;
        }
        // Starts from 0 with the same rule as the recorder, so while the game time agrees these
        // fall on the frames that carry object digests.
        if (isCheckpoint(gameTime, nextCheckpoint)) {
            out << "frame " << played << ", game time " << seconds(gameTime) << ": scene \"" << app.scenes().active().name()
                << "\", digest " << hexDigest(digest.total) << "\n";
            if (session && options.shotsFolder) {
                session->draw(app, 0);
                std::filesystem::path shot = *options.shotsFolder / ("frame-" + engine::decimal(static_cast<int>(played)) + ".png");
                std::string problem = session->capture(shot);
                out << (problem.empty() ? "picture " + shot.string() : "commando replay: " + problem) << "\n";
            }
        }
        if (session && options.window) {
            // The queue is emptied on each frame, but only a request to quit counts: live input is
            // not passed to the app, where it could make the replay depart.
            SDL_Event event;
            bool closed = false;
            while (SDL_PollEvent(&event)) closed = closed || event.type == SDL_QUIT;
            if (closed) break;
            session->draw(app, app.clock().frameTime);
            session->present();
            // The due time adds up from the start instead of from now, so time spent drawing does
            // not slow the pace: at 1/60 s, frame 60 ends its wait about 1 s after the start. A
            // late frame finds its due time past and does not wait.
            pace += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(app.clock().frameTime));
            std::this_thread::sleep_until(pace);
        }
        // Tested after the frame, so even --until 0 plays the first one.
        if (options.untilSeconds && gameTime >= *options.untilSeconds) break;
    }

    out << "End at frame " << played << ", game time " << seconds(app.clock().gameTime) << ": scene \""
        << app.scenes().active().name() << "\"\n";
    out << "Stored settings changed:\n";
    std::map<std::string, std::variant<int, std::string>> before(header.storedSettings.begin(), header.storedSettings.end());
    std::map<std::string, std::variant<int, std::string>> after;
    for (auto& [key, value] : app.settings().entries()) after.emplace(key, value);
    bool anyChanged = false;
    for (const auto& [key, value] : after) {
        auto was = before.find(key);
        if (was != before.end() && was->second == value) continue;
        out << "  " << key << ": " << shown(was == before.end() ? nullptr : &was->second) << " -> " << shown(&value) << "\n";
        anyChanged = true;
    }
    for (const auto& [key, value] : before)
        if (!after.count(key)) out << "  " << key << ": " << shown(&value) << " -> (absent)\n", anyChanged = true;
    if (!anyChanged) out << "  none\n";
    out << "Last log lines:\n";
    const auto& lines = app.log().lines();
    // With 14 lines i starts at 4, with 6 at 0; the test keeps the unsigned subtraction from
    // wrapping round.
    for (std::size_t i = lines.size() > lastLogLines ? lines.size() - lastLogLines : 0; i < lines.size(); ++i)
        out << "  " << (lines[i].level == engine::Log::Level::Error ? "error: " : "log: ") << lines[i].text << "\n";
    out << "Digest " << hexDigest(StateDigest::of(app).total) << "\n";
    if (departedAt) return 1;
    out << "The replay agrees with the recording over its " << played << " frames\n";
    return 0;
}

}  // namespace commando::replay
