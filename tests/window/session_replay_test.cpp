#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "app/replay/replayer.h"
#include "app/replay/session_recorder.h"
#include "app/replay/state_digest.h"
#include "app/window/window_session.h"
#include "engine/run/app.h"
#include "engine/ui/widget.h"
#include "gameplay/training_target.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "scenes/build_scenes.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/xvfb_display.h"

namespace {

using commando::window::WindowSession;

// Plays the game of the build in a window with synthetic SDL events, pushed into the window's own
// event queue, while a recorder keeps the session as `commando play --record` does.
class RecordedWindow {
public:
    RecordedWindow(const std::filesystem::path& file, const std::function<void(engine::StoredSettings&)>& startFrom) {
        startFrom(app.settings());
        commando::addBuildScenes(app.scenes(), app.configuration());
        std::string why;
        recorder = commando::replay::SessionRecorder::start(file, app, 1, 1280, 720, why);
        EXPECT_TRUE(recorder) << why;
        app.scenes().openNow(0);
        session = WindowSession::open(1280, 720, false, why);
        EXPECT_TRUE(session) << why;
        if (session && recorder) session->observeInput(recorder.get());
    }
    ~RecordedWindow() {
        if (session) session->observeInput(nullptr);
    }

    bool ready() const { return session && recorder; }

    // One turn of the play loop: events, a game frame, the lock, a drawing.
    void step() {
        session->pumpEvents(app);
        app.frame();
        recorder->frameDone(app);
        session->followCursorLock(app);
        session->draw(app, app.clock().frameTime);
        session->present();
    }
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) step();
        return done();
    }
    void push(SDL_Event event) { SDL_PushEvent(&event); }
    void mouseButton(bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x, event.button.y = y;
        push(event);
    }
    void key(bool down, SDL_Scancode code) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        push(event);
    }
    void turn(int pixels) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = pixels;
        push(event);
    }
    // A click on the middle of the widget on the active object of that name (the canvas fills the
    // window at 1280 x 720).
    bool click(const std::string& name) {
        engine::GameObject* object = nullptr;
        if (!until([&] { return (object = activeObject(name)) != nullptr; }, 600)) return false;
        engine::Widget* widget = object->getComponent<engine::Widget>();
        if (!widget) return false;
        const int x = static_cast<int>(widget->rect.centre().x), y = static_cast<int>(widget->rect.centre().y);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = x, motion.motion.y = y;
        push(motion);
        mouseButton(true, x, y);
        step();
        mouseButton(false, x, y);
        step();
        return true;
    }
    engine::GameObject* activeObject(const std::string& name) {
        for (const auto& object : app.world().objects())
            if (object->name() == name && object->activeInHierarchy()) return object.get();
        return nullptr;
    }
    bool inScene(const std::string& name) { return app.scenes().active().name() == name; }

    engine::App app;
    std::unique_ptr<commando::replay::SessionRecorder> recorder;
    std::unique_ptr<WindowSession> session;
};

struct ReplayOutcome {
    int status;
    std::string output;
};

ReplayOutcome replayHeadless(const std::filesystem::path& file) {
    commando::replay::ReplayOptions options;
    options.file = file;
    std::ostringstream out, err;
    int status = commando::replay::runReplay(options, out, err);
    return {status, out.str() + err.str()};
}

void expectSameEnd(const std::filesystem::path& file, int frames, std::uint32_t digest, const std::string& changed) {
    ReplayOutcome replayed = replayHeadless(file);
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("End at frame " + std::to_string(frames) + ","), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("Digest " + commando::replay::hexDigest(digest)), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("The replay agrees with the recording over its " + std::to_string(frames) + " frames"),
              std::string::npos)
        << replayed.output;
    EXPECT_NE(replayed.output.find(changed), std::string::npos) << replayed.output;
}

// Each test records into a file of its folder and keeps how the recording ended.
class SessionReplay : public ::testing::Test {
protected:
    void keepEnd(RecordedWindow& window) {
        window.until([] { return false; }, 30);
        frames = window.recorder->frames();
        digest = window.recorder->lastDigest();
    }
    TemporaryFolder folder;
    int frames = 0;
    std::uint32_t digest = 0;
};

// Degrees the view turns per pixel of locked mouse movement: the axis scale times the rig's speed.
constexpr float degreesPerPixel = 0.1f * 2.0f;

TEST_F(SessionReplay, ATrainingWonInTheWindowReplaysHeadlessToTheSameEndAndDigests) {
    XvfbDisplay display;
    REQUIRE_XVFB(display);
    const std::filesystem::path file = folder.path() / "training.rec";
    {
        RecordedWindow window(file, [](engine::StoredSettings&) {});
        ASSERT_TRUE(window.ready());
        // The main menu's Play, the gun store's Select: the first selection starts the training.
        ASSERT_TRUE(window.click("Play Button"));
        ASSERT_TRUE(window.click("Select Button"));
        ASSERT_TRUE(window.until([&] { return window.inScene("hut testing"); }, 600));
        window.until([] { return false; }, 60);
        engine::GameObject* player = window.activeObject("Player");
        ASSERT_TRUE(player);
        // Three steps to the right, so that target 7 no longer hides target 8 behind it.
        window.key(true, SDL_SCANCODE_D);
        ASSERT_TRUE(window.until([&] { return player->transform().position().x >= 3; }, 120));
        window.key(false, SDL_SCANCODE_D);
        window.until([] { return false; }, 10);

        float yaw = 0;
        for (int target : {5, 6, 7, 8, 4, 3, 2, 1}) {
            engine::GameObject* object = window.activeObject("Target " + std::to_string(target));
            ASSERT_TRUE(object);
            const int destroyed = commando::BreakableObject::enemyCount;
            const engine::Vector3 from = player->transform().position(), to = object->transform().position();
            const float wanted = std::atan2(to.x - from.x, to.z - from.z) * 180.0f / std::numbers::pi_v<float>;
            const int pixels = static_cast<int>(std::lround((wanted - yaw) / degreesPerPixel));
            window.turn(pixels);
            yaw += static_cast<float>(pixels) * degreesPerPixel;
            window.until([] { return false; }, 3);
            window.mouseButton(true, 640, 360);
            EXPECT_TRUE(window.until([&] { return commando::BreakableObject::enemyCount > destroyed; }, 240)) << "target " << target;
            window.mouseButton(false, 640, 360);
            window.until([] { return false; }, 3);
        }
        ASSERT_TRUE(window.until([&] { return window.app.settings().getInt("tutorial") == 1; }, 240)) << "the training is won";
        keepEnd(window);
    }
    expectSameEnd(file, frames, digest, "tutorial: (absent) -> 1");
}

TEST_F(SessionReplay, ADeathInTheFirstMissionReplaysHeadlessToTheSameEndAndDigests) {
    XvfbDisplay display;
    REQUIRE_XVFB(display);
    const std::filesystem::path file = folder.path() / "death.rec";
    {
        // The training done and the MP5 chosen before: Select leads to the mission selection.
        RecordedWindow window(file, [](engine::StoredSettings& settings) {
            settings.setInt("tutorial", 1);
            settings.setInt("First", 1);
            settings.setInt("Sound", 1);
        });
        ASSERT_TRUE(window.ready());
        ASSERT_TRUE(window.click("Daily Close Window")) << "a later start shows the daily reward first";
        ASSERT_TRUE(window.click("Play Button"));
        ASSERT_TRUE(window.click("Select Button"));
        ASSERT_TRUE(window.click("Start Mission Button"));
        ASSERT_TRUE(window.until([&] { return window.inScene("hut testing"); }, 900));
        ASSERT_TRUE(window.click("OK Button")) << "the briefing, after the opening cut-scene";
        kit::PlayerHealth* health = nullptr;
        ASSERT_TRUE(window.until([&] { return (health = window.app.world().findObjectOfType<kit::PlayerHealth>()) != nullptr; }, 60));
        // The player walks at the camp's guards without shooting and stands once they notice it, until
        // they kill it, before the hostage's 150 s run out (a lost mission holds the enemies' fire;
        // walking on, it outruns them).
        window.key(true, SDL_SCANCODE_W);
        ASSERT_TRUE(window.until([&] {
            for (const kit::EnemyCharacter* e : window.app.world().findObjectsOfType<kit::EnemyCharacter>())
                if (e->state() != kit::EnemyState::Idle) return true;
            return false;
        }, 60 * 30)) << "no guard noticed the player";
        window.key(false, SDL_SCANCODE_W);
        ASSERT_TRUE(window.until([&] { return health->dead(); }, 60 * 140)) << "hit points left: " << health->hitPoints;
        keepEnd(window);
    }
    expectSameEnd(file, frames, digest, "LevelNumber: (absent) -> 0");
}

}  // namespace
