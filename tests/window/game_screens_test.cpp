#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/window/scene_renderer.h"
#include "app/window/ui_renderer.h"
#include "app/window/window_session.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "kit/minimap/minimap.h"
#include "kit/shooter/player_rig.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"
#include "kit/touch_controls/touch_controls.h"
#include "scenes/build_scenes.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/command_process.h"
#include "tests/window/png_reader.h"

namespace {

using commando::window::SceneRenderer;
using commando::window::UiRenderer;
using commando::window::WindowSession;

// The game's own scenes in a window under Xvfb, as a player meets them. Places on the screen come
// from the widgets the engine holds, never from fixed pixels.
class GameScreens : public ::testing::Test {
protected:
    void SetUp() override { commando::addBuildScenes(app.scenes(), app.configuration()); }

    bool openWindow() {
        std::string whyNot;
        session = WindowSession::open(1280, 720, false, whyNot);
        if (!session) ADD_FAILURE() << "no window under Xvfb: " << whyNot;
        return session != nullptr;
    }
    // One game frame, drawn, as the play loop runs it.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            session->pumpEvents(app);
            app.frame();
            session->followCursorLock(app);
            session->draw(app, 1.0f / 60.0f);
            session->present();
        }
    }
    // Steps frames while xdotool plays its events; whether they all went through in time.
    bool play(std::vector<std::string> events, const std::function<void()>& everyFrame = {}) {
        std::vector<std::string> args = {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Commando$",
                                         "windowfocus", "--sync", "%1"};
        args.insert(args.end(), events.begin(), events.end());
        Command xdotool(args);
        if (!xdotool.started()) return false;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!xdotool.finished() && std::chrono::steady_clock::now() < deadline) {
            step();
            if (everyFrame) everyFrame();
        }
        step(5);  // the last events reach the game
        return xdotool.succeeded();
    }
    Picture shoot() {
        session->draw(app, 0);
        Picture picture;
        picture.rgba = session->readPixels(picture.width, picture.height);
        return picture;
    }

    // The active object of that name and its picture; fails the test when it is not shown.
    const engine::Image* imageOf(const char* name) {
        engine::GameObject* object = app.world().find(name);
        const engine::Image* image = object ? object->getComponent<engine::Image>() : nullptr;
        if (!image) ADD_FAILURE() << name << " is not shown";
        return image;
    }
    // xdotool's move to the middle of a widget, in window points.
    std::vector<std::string> moveTo(const engine::Rect& canvasRect) {
        const engine::Vector2 centre = session->viewport().toWindow(canvasRect).centre();
        return {"mousemove", "--window", "%1", "--sync", std::to_string(static_cast<int>(centre.x)),
                std::to_string(static_cast<int>(centre.y))};
    }
    std::vector<std::string> clickOn(const char* name) {
        const engine::Image* image = imageOf(name);
        if (!image) return {};
        std::vector<std::string> events = moveTo(image->rect);
        events.insert(events.end(), {"click", "1", "sleep", "0.3"});
        return events;
    }

    // Whether the picture shows the widget's colour just inside each corner of its rectangle (its
    // label, in the middle, is left out).
    static ::testing::AssertionResult holdsItsColour(const Picture& shot, const engine::Image& image) {
        const engine::Rect& r = image.rect;
        const int inset = 4;
        int left = static_cast<int>(r.x) + inset, right = static_cast<int>(r.x + r.width) - 1 - inset;
        int top = static_cast<int>(r.y) + inset, bottom = static_cast<int>(r.y + r.height) - 1 - inset;
        for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
            if (!shot.near(x, y, image.color.r, image.color.g, image.color.b, 6)) {
                Picture::Pixel p = shot.at(x, y);
                return ::testing::AssertionFailure() << image.gameObject().name() << " at " << x << "," << y << " is "
                                                     << p.r << "," << p.g << "," << p.b;
            }
        return ::testing::AssertionSuccess();
    }
    // How many pixels inside the rectangle show the text's colour: its letters, when it is drawn.
    static int letterPixels(const Picture& shot, const engine::Rect& r, const engine::Text& label) {
        int letters = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                letters += shot.near(x, y, label.color.r, label.color.g, label.color.b, 40) ? 1 : 0;
        return letters;
    }
    // The 3D scene is drawn: a grid of samples over an area without widgets shows many colours.
    static int coloursIn(const Picture& shot, int left, int top, int right, int bottom) {
        std::set<std::tuple<int, int, int>> seen;
        for (int y = top; y < bottom; y += 8)
            for (int x = left; x < right; x += 8) {
                Picture::Pixel p = shot.at(x, y);
                seen.insert({p.r / 8, p.g / 8, p.b / 8});
            }
        return static_cast<int>(seen.size());
    }

    // Share of the pixels in the rectangle that are black, 0 to 1.
    static float blackShare(const Picture& shot, int left, int top, int right, int bottom) {
        int black = 0, all = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 4) {
                Picture::Pixel p = shot.at(x, y);
                black += p.r < 8 && p.g < 8 && p.b < 8 ? 1 : 0;
                ++all;
            }
        return all ? static_cast<float>(black) / static_cast<float>(all) : 0;
    }

    // Mission 1 in play, its briefing's OK clicked with the mouse.
    void enterMission() {
        app.settings().setInt("tutorial", 1);
        app.settings().setInt("LevelNumber", 0);
        app.settings().setInt("EquipeItem", 4);  // the MP5: it fires while the trigger is held
        app.scenes().openNow("hut testing");
        for (int frame = 0; frame < 60 * 15 && !app.world().find("Instruction Panel"); ++frame) app.frame();
        ASSERT_TRUE(play(moveTo({100, 100, 1, 1})));
        // A click that reaches the window before it has the pointer is tried again.
        for (int attempt = 0; attempt < 3 && !app.world().find("Controls Canvas"); ++attempt) {
            ASSERT_TRUE(play(clickOn("OK Button")));
            step(20);
        }
        ASSERT_TRUE(app.world().find("Controls Canvas")) << "the mission is in play";
    }

    XvfbDisplay display;
    engine::App app;
    std::unique_ptr<WindowSession> session;
};

TEST_F(GameScreens, TheStartUpSceneShowsThePrivacyPanelAndLeadsToTheMainMenu) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(openWindow());
    app.scenes().openNow(0);
    step();
    Picture start = shoot();
    ASSERT_EQ(start.width, 1280);
    const engine::Image* read = imageOf("Read Policy Button");
    ASSERT_TRUE(read);
    EXPECT_TRUE(holdsItsColour(start, *read));
    // The button's label in its own colour, in the middle of the button.
    const engine::Text* label = read->gameObject().getComponent<engine::Text>();
    ASSERT_TRUE(label);
    EXPECT_GT(letterPixels(start, read->rect, *label), 100) << "\"" << label->text << "\"";

    for (int frame = 0; frame < 60 * 5 && !app.world().find("Main Menu"); ++frame) step();
    ASSERT_TRUE(app.world().find("Main Menu")) << "the start-up leads to the main menu";
    Picture menu = shoot();
    for (const char* name : {"Play Button", "Exit Button"}) {
        if (const engine::Image* image = imageOf(name)) {
            EXPECT_TRUE(holdsItsColour(menu, *image));
        }
    }
    // The hut behind the menu, right of its middle column of buttons.
    EXPECT_GT(coloursIn(menu, 760, 150, 1040, 470), 6) << "the 3D scene behind the menu";
}

TEST_F(GameScreens, ClicksGoThroughTheMainMenuIntoTheGunStoreAndBuyAGun) {
    REQUIRE_XVFB(display);
    app.settings().setInt("tutorial", 1);
    app.settings().setInt("Coins", 500);
    ASSERT_TRUE(openWindow());
    app.scenes().openNow("Store");
    step(10);

    // The daily reward over the main menu.
    Picture daily = shoot();
    ASSERT_EQ(daily.width, 1280);
    const engine::Image* close = imageOf("Daily Close Window");
    ASSERT_TRUE(close);
    EXPECT_TRUE(holdsItsColour(daily, *close));

    std::vector<std::string> events = clickOn("Daily Close Window");
    ASSERT_FALSE(events.empty());
    std::vector<std::string> play = clickOn("Play Button");
    events.insert(events.end(), play.begin(), play.end());
    ASSERT_TRUE(this->play(events)) << "xdotool did not finish its events in time";
    ASSERT_TRUE(app.world().find("Gun Store")) << "the play button opens the gun store";

    Picture store = shoot();
    for (const char* name : {"Right Button", "Select Button"})
        if (const engine::Image* image = imageOf(name)) {
            EXPECT_TRUE(holdsItsColour(store, *image));
        }

    ASSERT_TRUE(this->play(clickOn("Right Button")));
    ASSERT_TRUE(this->play(clickOn("Buy Button")));
    // The purchase as the store keeps it: the shotgun owned, its price paid.
    EXPECT_EQ(app.settings().getInt("Gun1"), 1);
    EXPECT_EQ(app.settings().getInt("Coins"), 0);
}

TEST_F(GameScreens, AMissionInPlayShowsItsHudMapAndControlsAndTheFireButtonHeldWithTheMouseFires) {
    REQUIRE_XVFB(display);
    app.settings().setInt("tutorial", 1);
    app.settings().setInt("LevelNumber", 0);
    app.settings().setInt("EquipeItem", 4);  // the MP5: it fires while the trigger is held
    ASSERT_TRUE(openWindow());
    app.scenes().openNow("hut testing");
    // Through the cut-scene to the briefing, then its OK button clicked with the mouse. The free
    // cursor's way to the button is a pointer's, not a look: the view is as the start point set it.
    app.frame();
    const engine::GameObject* eye = app.world().find("Main Camera");
    ASSERT_TRUE(eye);
    const engine::Camera* cutScene = SceneRenderer::viewCamera(app);
    ASSERT_TRUE(cutScene);
    EXPECT_NE(&cutScene->gameObject(), eye) << "the cut-scene is seen through its own camera";
    for (int frame = 0; frame < 60 * 15 && !app.world().find("Instruction Panel"); ++frame) app.frame();
    auto facing = [eye] { return eye->transform().rotation() * engine::Vector3{0, 0, 1}; };
    const engine::Vector3 atStart = facing();
    ASSERT_TRUE(play(moveTo({100, 100, 1, 1})));
    ASSERT_TRUE(play(clickOn("OK Button")));
    step(20);
    ASSERT_TRUE(app.world().find("Controls Canvas")) << "the mission is in play";
    EXPECT_TRUE(session->input().locked()) << "a mission starts with the cursor locked";
    ASSERT_TRUE(SceneRenderer::viewCamera(app));
    EXPECT_EQ(&SceneRenderer::viewCamera(app)->gameObject(), eye) << "the mission is seen through the player's eye, not the gun's camera";
    EXPECT_NEAR(facing().x, atStart.x, 1e-4f) << "moving to the briefing's button did not turn the view";
    EXPECT_NEAR(facing().y, atStart.y, 1e-4f) << "moving to the briefing's button did not tilt the view";

    Picture shot = shoot();
    ASSERT_EQ(shot.width, 1280);
    if (const engine::Image* health = imageOf("Health Fill")) {
        EXPECT_TRUE(holdsItsColour(shot, *health));
    }
    // The touch buttons are see-through, each with its name on it.
    for (const char* name : {"Fire", "Jump"})
        if (const engine::Image* button = imageOf(name)) {
            EXPECT_LT(button->color.a, 1) << name;
            const auto* label = button->gameObject().child(0)->getComponent<engine::Text>();
            ASSERT_TRUE(label) << name;
            EXPECT_GT(letterPixels(shot, button->rect, *label), 20) << name;
        }
    const kit::MiniMap* map = app.world().findObjectOfType<kit::MiniMap>();
    ASSERT_TRUE(map && map->isActiveAndEnabled());
    int dots = 0;
    for (const kit::MiniMap::Entry& marker : map->markers())
        if (map->rect.contains(marker.onMap)) {
            ++dots;
            // The objective guide's marker in its own colour.
            const engine::Color dot = marker.icon == "objective" ? UiRenderer::mapObjective : UiRenderer::mapMarker;
            EXPECT_TRUE(shot.near(static_cast<int>(marker.onMap.x), static_cast<int>(marker.onMap.y), dot.r, dot.g, dot.b, 6))
                << marker.object << " on the map";
        }
    EXPECT_GT(dots, 0) << "the guards of the start area are on the map";
    EXPECT_GT(coloursIn(shot, 280, 400, 950, 720), 2) << "the ground, the sky and the gun between the controls";

    // Left Alt frees the cursor; the left button held on the fire button holds "Fire" like a finger,
    // and the game fires, without the press reaching it as its own left button.
    const kit::WeaponList* weapons = app.world().findObjectOfType<kit::WeaponList>();
    ASSERT_TRUE(weapons && weapons->current());
    const int before = weapons->current()->loaded();
    const engine::Vector3 looking = facing();
    const engine::Image* fire = imageOf("Fire");
    ASSERT_TRUE(fire);
    int heldFrames = 0, mouseFrames = 0;
    auto watch = [&] {
        heldFrames += engine::Input::current().buttonHeld("Fire") ? 1 : 0;
        mouseFrames += engine::Input::current().mouseHeld(0) ? 1 : 0;
    };
    // The cursor is freed first, in frames of its own: freeing it puts the pointer back where the
    // window last saw it, which would undo a move made before the game had read the key.
    ASSERT_TRUE(play({"key", "alt"}, watch));
    ASSERT_FALSE(session->input().locked());
    std::vector<std::string> press = moveTo(fire->rect);
    press.insert(press.end(), {"mousedown", "1"});
    ASSERT_TRUE(play(press, watch));
    for (int frame = 0; frame < 60; ++frame) {  // held for a second of game time
        step();
        watch();
    }
    ASSERT_TRUE(play({"mouseup", "1"}, watch));
    EXPECT_FALSE(session->input().locked());
    EXPECT_GE(heldFrames, 60) << "held as long as the button was down";
    EXPECT_EQ(mouseFrames, 0);
    EXPECT_FALSE(engine::Input::current().buttonHeld("Fire")) << "let go with the button";
    EXPECT_LT(weapons->current()->loaded(), before - 1) << "several rounds fired while held";
    const engine::Vector3 after = facing();
    EXPECT_NEAR(after.x, looking.x, 1e-4f) << "the freed cursor's moves do not turn the view";
    EXPECT_NEAR(after.y, looking.y, 1e-4f);
}

TEST_F(GameScreens, TheFirstStartLaysTheMenuOutByTheRuleOfEveryScreenAtEveryWindowSize) {
    REQUIRE_XVFB(display);
    // The training not yet played: the first start. The canvas is as large as the window allows;
    // bars only where the window's shape is not the canvas's, the 3D scene up to the canvas's edges.
    for (auto [width, height] : {std::pair{1280, 720}, {1100, 720}, {1280, 560}}) {
        session.reset();
        std::string whyNot;
        session = WindowSession::open(width, height, false, whyNot);
        ASSERT_TRUE(session) << whyNot;
        app.scenes().openNow("Store");
        for (int frame = 0; frame < 60 * 5 && !app.world().find("Main Menu"); ++frame) step();
        ASSERT_TRUE(app.world().find("Main Menu"));
        step(5);
        Picture shot = shoot();
        ASSERT_EQ(shot.width, width);
        const engine::Rect area = session->viewport().area();
        const int left = static_cast<int>(area.x) + 2, right = static_cast<int>(area.x + area.width) - 2;
        const int top = static_cast<int>(area.y) + 2, bottom = static_cast<int>(area.y + area.height) - 2;
        const int band = static_cast<int>(area.height * 0.07f);  // the canvas's top and bottom 50 pixels
        EXPECT_LT(blackShare(shot, left, top, right, top + band), 0.05f) << width << " x " << height << ": the top of the canvas";
        EXPECT_LT(blackShare(shot, left, bottom - band, right, bottom), 0.05f) << width << " x " << height << ": its bottom";
        if (area.y >= 4) {
            EXPECT_GT(blackShare(shot, 0, 0, width, static_cast<int>(area.y) - 1), 0.99f) << "the bar above";
        }
        if (area.x >= 4) {
            EXPECT_GT(blackShare(shot, 0, 0, static_cast<int>(area.x) - 1, height), 0.99f) << "the bar at the left";
        }
    }
}

TEST_F(GameScreens, EscapeTogglesThePauseWithTheCursorFreeAndAPausedGameTakesNoShot) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(openWindow());
    enterMission();
    ASSERT_TRUE(session->input().locked());
    const kit::WeaponList* weapons = app.world().findObjectOfType<kit::WeaponList>();
    ASSERT_TRUE(weapons && weapons->current());
    const int loaded = weapons->current()->loaded();
    auto dialogOpen = [this] {
        const engine::GameObject* dialog = app.world().find("Pause Dialog");
        return dialog && dialog->activeInHierarchy();
    };

    // Escape: the pause dialog, the game frozen, the cursor free; the dialog's Resume takes the click
    // at once, and the click fires no round.
    ASSERT_TRUE(play({"key", "Escape"}));
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(engine::Time::scale(), 0.0f);
    EXPECT_FALSE(session->input().locked()) << "a panel frees the cursor";
    ASSERT_TRUE(play(clickOn("Dialog Resume Button")));
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(engine::Time::scale(), 1.0f);
    EXPECT_TRUE(session->input().locked()) << "back in play";
    EXPECT_EQ(weapons->current()->loaded(), loaded) << "no shot while paused";

    // Escape twice: paused, and back in play.
    ASSERT_TRUE(play({"key", "Escape"}));
    EXPECT_TRUE(dialogOpen());
    ASSERT_TRUE(play({"key", "Escape"}));
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(engine::Time::scale(), 1.0f);

    // Escape, then Retry clicked at once: the paused mission is left with its interstitial (the
    // scene reloads meanwhile, so only the log is read from here on).
    ASSERT_TRUE(play({"key", "Escape"}));
    EXPECT_EQ(weapons->current()->loaded(), loaded);
    ASSERT_TRUE(play(clickOn("Dialog Retry Button")));
    step(5);
    bool leaving = false;
    for (const auto& line : app.log().lines()) leaving = leaving || line.text == "Inter";
    EXPECT_TRUE(leaving) << "Retry took the click";
}

TEST_F(GameScreens, TheRightMouseButtonAimsWhileHeld) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(openWindow());
    enterMission();
    const kit::PlayerRig* rig = app.world().findObjectOfType<kit::PlayerRig>();
    ASSERT_TRUE(rig);
    ASSERT_TRUE(play({"mousedown", "3", "sleep", "0.3"}));
    EXPECT_TRUE(rig->aiming()) << "held";
    ASSERT_TRUE(play({"mouseup", "3"}));
    EXPECT_FALSE(rig->aiming()) << "let go: the zoom ends";
    ASSERT_TRUE(play({"mousedown", "3", "sleep", "0.2", "mouseup", "3"}));
    EXPECT_FALSE(rig->aiming()) << "a click is no toggle";
}

}  // namespace
