#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/play_window.h"
#include "app/window/ui_renderer.h"
#include "app/window/window_session.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/command_process.h"
#include "tests/window/png_reader.h"
#include "utilities/time_scale_slider.h"

namespace {

using commando::window::UiRenderer;
using commando::window::WindowSession;

// Counts the frames in which W and Space went down, as game code sees them.
class KeyRecorder : public engine::Component {
    ENGINE_COMPONENT(KeyRecorder)
public:
    int wDowns = 0, jumps = 0;
    void update() override {
        wDowns += engine::Input::getKeyDown(engine::Key::W) ? 1 : 0;
        jumps += engine::Input::getButtonDown("Jump") ? 1 : 0;
    }
};

// Locks the cursor as a mission does, adds up the view's turning, quits on Q, and ends the run
// after 20 s of game time whatever happens, so the test stays bounded.
class MissionControls : public engine::Component {
    ENGINE_COMPONENT(MissionControls)
public:
    float turned = 0;
    void onStarted() override { engine::Input::setCursorLocked(true); }
    void update() override {
        turned += engine::Input::getAxis("Mouse X");
        if (engine::Input::getKeyDown(engine::Key::Q) || engine::Time::time() > 20)
            engine::App::current().application().quit();
    }
};

TEST(WindowInputEvents, RealMouseAndKeyEventsReachTheWidgetsAndTheGame) {
    XvfbDisplay display;
    REQUIRE_XVFB(display);
    engine::App app;
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    engine::ScrollView* list = nullptr;
    KeyRecorder* keys = nullptr;
    app.scenes().add("input test", 50, [&](engine::Scene& scene) {
        engine::GameObject& canvas = scene.createObject("Canvas");
        button = &scene.createObject("Buy", &canvas).addComponent<engine::Button>();
        button->rect = {540, 300, 200, 80};
        button->onClick.addListener("test.Buy", [] { engine::Prefs::setInt("Bought", engine::Prefs::getInt("Bought") + 1); });
        toggle = &scene.createObject("Music", &canvas).addComponent<engine::Toggle>();
        toggle->rect = {400, 500, 40, 40};
        slider = &scene.createObject("Volume", &canvas).addComponent<engine::Slider>();
        slider->rect = {800, 500, 300, 30};
        engine::GameObject& view = scene.createObject("List", &canvas);
        list = &view.addComponent<engine::ScrollView>();
        list->rect = {100, 100, 200, 100};
        engine::GameObject& content = scene.createObject("Content", &view);
        list->content = content;
        auto& entries = scene.createObject("Entries", &content).addComponent<engine::Image>();
        entries.rect = {100, 100, 200, 500};  // 400 more than the view shows
        keys = &scene.createObject("Keys").addComponent<KeyRecorder>();
        // The immediate-mode GUI's time slider, at (50, 37), 120 x 15.
        scene.createObject("Rain").addComponent<commando::RainGUI>();
    });
    app.scenes().openNow("input test");

    std::string whyNot;
    auto session = WindowSession::open(1280, 720, false, whyNot);
    ASSERT_TRUE(session) << whyNot;
    auto step = [&] {
        session->pumpEvents(app);
        app.frame();
        session->draw(app, 1.0f / 60.0f);
        session->present();
    };
    step();

    // A click on the button, one on the toggle, a drag of the slider from its left end to three
    // quarters, two wheel notches down over the list, a drag of the immediate-mode slider from its
    // left end to three quarters, W and Space, and the pointer left on the button.
    Command xdotool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Commando$", "windowfocus", "--sync", "%1",
                     "mousemove", "--window", "%1", "--sync", "640", "340", "click", "1",
                     "mousemove", "--window", "%1", "--sync", "420", "520", "click", "1",
                     "mousemove", "--window", "%1", "--sync", "800", "515", "mousedown", "1",
                     "mousemove", "--window", "%1", "--sync", "1025", "515", "mouseup", "1",
                     "mousemove", "--window", "%1", "--sync", "200", "150", "click", "5", "click", "5",
                     "mousemove", "--window", "%1", "--sync", "50", "44", "mousedown", "1",
                     "mousemove", "--window", "%1", "--sync", "140", "44", "mouseup", "1",
                     "key", "w", "key", "space",
                     "mousemove", "--window", "%1", "--sync", "560", "310"});
    ASSERT_TRUE(xdotool.started()) << "xdotool is not installed";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!xdotool.finished() && std::chrono::steady_clock::now() < deadline) step();
    ASSERT_TRUE(xdotool.succeeded()) << "xdotool did not finish its events in time";
    for (int i = 0; i < 10; ++i) step();  // the last events reach the game

    EXPECT_EQ(app.settings().getInt("Bought"), 1) << "one click, one purchase";
    EXPECT_TRUE(toggle->isOn());
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    // Two notches of 40 canvas pixels over 400 spare: from the top (1) down by 0.2.
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.8f, 0.001f);
    // The time slider runs from 0.02 to 1 and sets the time scale.
    EXPECT_NEAR(engine::Time::scale(), 0.02f + 0.75f * 0.98f, 0.01f);
    EXPECT_EQ(keys->wDowns, 1);
    EXPECT_EQ(keys->jumps, 1);

    // The pointer rests on the button: its face shows the hover look, lighter than the plain face.
    session->draw(app, 0);
    Picture shot;
    shot.rgba = session->readPixels(shot.width, shot.height);
    engine::Color hovered = engine::lerp(UiRenderer::buttonFace, engine::Color::white(), 0.3f);
    EXPECT_TRUE(shot.near(560, 310, hovered.r, hovered.g, hovered.b));
    // The immediate-mode slider drawn filled to its value, bare beyond the handle.
    EXPECT_TRUE(shot.near(110, 44, UiRenderer::sliderFill.r, UiRenderer::sliderFill.g, UiRenderer::sliderFill.b));
    EXPECT_TRUE(shot.near(160, 44, UiRenderer::sliderTrack.r, UiRenderer::sliderTrack.g, UiRenderer::sliderTrack.b));
}

TEST(WindowInputEvents, ThePlayLoopTurnsTheViewWithTheLockedMouseSavesTheFrameOnF9AndEndsWhenTheGameQuits) {
    XvfbDisplay display;
    REQUIRE_XVFB(display);
    TemporaryFolder folder;
    engine::App app;
    MissionControls* controls = nullptr;
    app.scenes().add("mission test", 50, [&](engine::Scene& scene) {
        controls = &scene.createObject("Player").addComponent<MissionControls>();
        auto& sign = scene.createObject("Sign").addComponent<engine::Image>();
        sign.rect = {0, 0, 1280, 720};
        sign.color = {0.2f, 0.4f, 0.6f, 1};
    });
    app.scenes().openNow("mission test");
    std::string whyNot;
    auto session = WindowSession::open(1280, 720, false, whyNot);
    ASSERT_TRUE(session) << whyNot;

    Command xdotool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Commando$", "windowfocus", "--sync", "%1",
                     "sleep", "0.5", "key", "F9", "mousemove_relative", "--sync", "60", "0", "sleep", "0.5", "key", "q"});
    ASSERT_TRUE(xdotool.started()) << "xdotool is not installed";
    commando::WindowOptions options;
    options.screenshotFolder = folder.path();
    std::ofstream(folder.path() / "screenshot1.png") << "taken";  // a name on disk is skipped
    std::ostringstream out;
    options.out = &out;
    EXPECT_EQ(commando::playInWindow(*session, app, options), 0);
    EXPECT_LT(engine::Time::time(), 20.0f) << "ended by Q, not by the time limit";
    EXPECT_GT(controls->turned, 0.0f) << "moving the mouse right turns the view right";

    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 2u) << out.str();
    const std::filesystem::path saved = folder.path() / "screenshot2.png";
    EXPECT_NE(out.str().find("Screen captured to " + saved.string()), std::string::npos) << out.str();
    Picture shot = Picture::read(saved);
    ASSERT_EQ(shot.width, 1280);
    EXPECT_TRUE(shot.near(640, 360, 0.2f, 0.4f, 0.6f)) << "the frame as drawn";
}

}  // namespace
