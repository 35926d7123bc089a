/*
 * Turns a session into frame records: the input callbacks gather items in pending_, and frameDone
 * closes the frame with a digest and hands it to the writer. start must come first, as it writes
 * the header a replay begins from; after that, inputs are reported before the frame they affect
 * and frameDone is called right after it. The viewport and the frame time are remembered across
 * frames so that only their changes are recorded. The replay calls isCheckpoint too, which keeps
 * both sides on the same checkpoints.
 */
#include "app/replay/session_recorder.h"

#include "app/replay/build_version.h"
#include "app/replay/state_digest.h"
#include "engine/run/app.h"

namespace commando::replay {

namespace {

constexpr double checkpointSeconds = 10;

}  // namespace

// Copies the state as it stands at the call, so anything the game changed earlier belongs to the
// start and not to the session. The digest is taken last, once storedSettings is complete.
RecordingHeader sessionStart(engine::App& app, std::uint32_t seed, int windowWidth, int windowHeight) {
    RecordingHeader header;
    header.version = buildVersion();
    header.seed = seed;
    header.frameTime = app.clock().frameTime;
    header.windowWidth = windowWidth;
    header.windowHeight = windowHeight;
    header.deviceClockStart = app.deviceClock().now().roundTripText();
    for (std::string_view name : engine::Configuration::names())
        header.configuration.emplace_back(std::string(name), app.configuration().get(name));
    for (const auto& [name, value] : app.remoteSettings().values()) header.remoteSettings.emplace_back(name, value);
    for (auto& [key, value] : app.settings().entries()) header.storedSettings.emplace_back(key, value);
    header.storedSettingsDigest = storedSettingsDigest(header.storedSettings);
    return header;
}

// Gives one checkpoint however far the time jumped: with nextCheckpoint at 10 and a frame ending
// at 34 s, it steps through 20 and 30 to 40 and returns true once. Starting from 0, the first
// frame is a checkpoint too.
bool isCheckpoint(double gameTime, double& nextCheckpoint) {
    if (gameTime < nextCheckpoint) return false;
    while (nextCheckpoint <= gameTime) nextCheckpoint += checkpointSeconds;
    return true;
}

// Keeps only the fields Feeder::feed puts back; a value the input mapping reads but this leaves
// out would be lost to the replay.
std::optional<InputItem> inputItemOf(const SDL_Event& event) {
    using Kind = InputItem::Kind;
    InputItem item;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            item.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            item.code = static_cast<int>(event.key.keysym.scancode);
            item.flag = event.key.repeat != 0;
            return item;
        case SDL_MOUSEMOTION:
            item.kind = Kind::MouseMotion;
            item.x = event.motion.x, item.y = event.motion.y, item.dx = event.motion.xrel, item.dy = event.motion.yrel;
            return item;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            item.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
            item.code = event.button.button;
            item.x = event.button.x, item.y = event.button.y;
            return item;
        case SDL_MOUSEWHEEL:
            item.kind = Kind::MouseWheel;
            item.dy = event.wheel.y, item.amount = event.wheel.preciseY;
            return item;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            item.kind = event.type == SDL_FINGERDOWN ? Kind::FingerDown : event.type == SDL_FINGERUP ? Kind::FingerUp : Kind::FingerMotion;
            item.code = static_cast<int>(event.tfinger.fingerId);
            item.fx = event.tfinger.x, item.fy = event.tfinger.y;
            return item;
        case SDL_TEXTINPUT:
            item.kind = Kind::Text;
            item.text = event.text.text;
            return item;
        default: return std::nullopt;
    }
}

std::unique_ptr<SessionRecorder> SessionRecorder::start(const std::filesystem::path& file, engine::App& app, std::uint32_t seed,
                                                        int windowWidth, int windowHeight, std::string& why) {
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder);
    if (!recorder->writer_.open(file, sessionStart(app, seed, windowWidth, windowHeight), why)) return nullptr;
    // The same value the header holds, so frameDone adds a FrameTime item only once it changes.
    recorder->frameTime_ = app.clock().frameTime;
    return recorder;
}

void SessionRecorder::received(const SDL_Event& event, const window::CanvasViewport& viewport) {
    std::optional<InputItem> item = inputItemOf(event);
    if (!item) return;
    // viewport_ starts with scale 0, so a first event seen through a real scale writes a Viewport
    // item. That item must precede the event, whose position is read through it.
    if (viewport.scale != viewport_.scale || viewport.offsetX != viewport_.offsetX || viewport.offsetY != viewport_.offsetY) {
        viewport_ = viewport;
        InputItem placed;
        placed.kind = InputItem::Kind::Viewport;
        placed.scale = viewport.scale, placed.fx = viewport.offsetX, placed.fy = viewport.offsetY;
        pending_.inputs.push_back(placed);
    }
    pending_.inputs.push_back(std::move(*item));
}

void SessionRecorder::lockChecked() {
    // Two checks with nothing between them come to the same; one is enough.
    if (!pending_.inputs.empty() && pending_.inputs.back().kind == InputItem::Kind::LockCheck) return;
    // A default InputItem is already a LockCheck.
    pending_.inputs.push_back(InputItem{});
}

void SessionRecorder::paused(bool paused) {
    InputItem item;
    item.kind = InputItem::Kind::Paused;
    item.flag = paused;
    pending_.inputs.push_back(item);
}

void SessionRecorder::frameDone(engine::App& app) {
    // The frame time the frame ran with goes before its inputs, as the replay applies it.
    if (app.clock().frameTime != frameTime_) {
        frameTime_ = app.clock().frameTime;
        InputItem item;
        item.kind = InputItem::Kind::FrameTime;
        item.amount = frameTime_;
        pending_.inputs.insert(pending_.inputs.begin(), item);
    }
    StateDigest digest = StateDigest::of(app);
    pending_.digest = lastDigest_ = digest.total;
    if (isCheckpoint(app.clock().gameTime, nextCheckpoint_)) pending_.objectDigests = digest.objectDigests();
    writer_.write(pending_);
    if (pending_.objectDigests) writer_.flush();
    // A fresh record, so that input arriving from now on belongs to the next frame and the object
    // digests are not carried into it.
    pending_ = FrameRecord{};
    ++frames_;
}

}  // namespace commando::replay
