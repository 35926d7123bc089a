/*
 * Draws a small test scene into a window and checks, by the colours of single pixels, what is laid
 * over the 3D view: the sniper scope, the red of a hit, the arrow towards a shooter, the screen
 * fade and the damage widgets. The fixture builds the scene and runs one frame before a test
 * starts; the test then opens the window and keeps a picture as its baseline. After that it
 * changes the game state through the player rig, an event service or new objects, draws again and
 * compares the same points. Sample points are worked out from the window's width and height.
 */
#include "app/window/hud_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/window/window_session.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/app.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "kit/shooter/visual_events.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"
#include "damage/damage_arrow.h"
#include "engine/ui/image.h"
#include "kit/screen_fader/screen_fader.h"
#include "kit/widgets/sprite_widget.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/png_reader.h"
#include "tests/window/small_window.h"
#include "tests/window/showcase_scene.h"

namespace {

using commando::window::HudOverlay;

// A player with a pistol and a sniper rifle looking along +z at a lit grey wall.
class HudOverlayTest : public ::testing::Test {
protected:
    // Short names for the window's size, from which the sample points are reckoned.
    static constexpr int width = SmallWindow::width, height = SmallWindow::height;

    // Registers the scene with a builder and opens it, so each test gets a player of its own. No
    // window is needed here; the tests open theirs after the display check.
    void SetUp() override {
        app.scenes().add("range", 50, [](engine::Scene& scene) {
            showcase::primitive(scene, "wall", engine::MeshRenderer::Shape::Box, {0, 0, 10}, {60, 40, 1}, {0.6f, 0.6f, 0.6f, 1});
            engine::GameObject& sun = scene.createObject("sun");
            sun.transform().setRotation(engine::Quaternion::euler(30, 20, 0));
            sun.addComponent<engine::Light>().type = engine::LightType::Directional;
            engine::GameObject& player = scene.createObject("player");
            player.setTag("Player");
            player.addComponent<engine::Rigidbody>();
            player.addComponent<kit::PlayerHealth>();
            engine::GameObject& eye = scene.createObject("eye", &player);
            eye.setTag("MainCamera");
            eye.addComponent<engine::Camera>();
            engine::GameObject& guns = scene.createObject("weapons", &eye);
            auto& list = guns.addComponent<kit::WeaponList>();
            // Sized so that the sniper's slot is the last valid index; only slot 0 and that slot
            // are given a gun below.
            list.weapons.resize(kit::PlayerRig::sniperSlot + 1);
            for (int slot : {0, kit::PlayerRig::sniperSlot}) {
                engine::GameObject& holder = scene.createObject("gun " + std::to_string(slot), &guns);
                auto& gun = holder.addComponent<kit::Weapon>();
                gun.owned = true;
                // Only the sniper rifle gets a zoom angle; the pistol's 0 stands for the gun whose
                // aim must show no scope.
                gun.zoomFieldOfView = slot == 0 ? 0 : 20;
                list.weapons[static_cast<std::size_t>(slot)] = gun;
            }
            auto& rig = player.addComponent<kit::PlayerRig>();
            // The tests drive the rig by calls such as setAiming and selectSlot, not by input.
            rig.readInput = false;
            rig.cameraObject = eye;
            rig.weaponList = list;
        });
        app.scenes().openNow("range");
        app.runFrames(1);
        rig = app.world().findObjectOfType<kit::PlayerRig>();
    }

    bool open() { return window.open(); }
    // Hands back the picture by value, so an earlier frame can still be compared after later ones
    // are drawn.
    Picture frame() { return window.frame(app); }

    // Mean of the three channels, rounded down: pure red 255, 0, 0 gives 85.
    static int brightness(const Picture& p, int x, int y) {
        Picture::Pixel px = p.at(x, y);
        return (px.r + px.g + px.b) / 3;
    }

    // Members are destroyed in reverse order, so the window goes before the app and the display it
    // was opened on.
    XvfbDisplay display;
    engine::App app;
    kit::PlayerRig* rig = nullptr;
    SmallWindow window;
};

// Aiming the sniper rifle shows the scope: the edges of the view go dark, its middle stays clear;
// the pistol's aim shows none.
TEST_F(HudOverlayTest, TheScopeDarkensTheEdgesWhileTheSniperRifleAims) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(open());
    ASSERT_TRUE(rig);
    const Picture plain = frame();
    // The later checks for darkness would prove nothing if this corner were dark from the start.
    ASSERT_GT(brightness(plain, 20, 20), 30) << "the wall fills the view";
    rig->setAiming(true);
    EXPECT_FALSE(HudOverlay::scopeShown(app)) << "the pistol has no scope";
    EXPECT_EQ(brightness(frame(), 20, 20), brightness(plain, 20, 20));
    rig->setAiming(false);
    ASSERT_TRUE(rig->selectSlot(kit::PlayerRig::sniperSlot));
    rig->setAiming(true);
    ASSERT_TRUE(HudOverlay::scopeShown(app));
    const Picture scoped = frame();
    // The four corners, five pixels in, and a point near the left edge at half height.
    for (auto [x, y] : {std::pair{5, 5}, {width - 5, 5}, {5, height - 5}, {width - 5, height - 5}, {20, height / 2}})
        EXPECT_LT(brightness(scoped, x, y), 3) << x << "," << y;
    // Off the centre both ways, so neither line of the cross-hair covers this point; the next
    // check sits straight below the centre, on the upright line.
    EXPECT_GT(brightness(scoped, width / 2 + 40, height / 2 + 40), 30) << "the glass shows the view";
    EXPECT_LT(brightness(scoped, width / 2, height / 2 + 20), 3) << "the cross-hair";
    rig->setAiming(false);
    EXPECT_EQ(brightness(frame(), 20, 20), brightness(plain, 20, 20));
}

// A hit floods the view red for a moment, then a red rim stays as hurt as the player is; an
// enemy's shot at the player shows an arrow towards it (here from the right).
TEST_F(HudOverlayTest, AHitFlashesRedAndAnArrowPointsAtTheShooter) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(open());
    const Picture plain = frame();
    // Red less the mean of green and blue: any grey gives 0, and 200, 100, 100 gives 100.
    auto redness = [](const Picture& p, int x, int y) {
        Picture::Pixel px = p.at(x, y);
        return px.r - (px.g + px.b) / 2;
    };
    rig->health->damage(30);
    const Picture hit = frame();
    EXPECT_GT(redness(hit, width / 2, height / 2), redness(plain, width / 2, height / 2) + 20) << "the flash";
    EXPECT_GT(redness(hit, 10, 10), redness(plain, 10, 10) + 60) << "the rim";
    // Lets the flash run out. The centre must then match the plain picture again while the corner
    // keeps some red.
    for (int i = 0; i < 90; ++i) frame();
    const Picture after = frame();
    EXPECT_LT(std::abs(redness(after, width / 2, height / 2) - redness(plain, width / 2, height / 2)), 3) << "the flash is over";
    EXPECT_GT(redness(after, 10, 10), redness(plain, 10, 10) + 5) << "the rim of a hurt player";

    // The player looks along +z, so a shot from ten units along +x comes from the right.
    const engine::Vector3 me = rig->transform().position();
    app.service<kit::VisualEvents>().shot(me + engine::Vector3{10, 1, 0}, me, 5, false);
    const Picture shot = frame();
    // The arrow lies 0.22 to 0.31 of the height right of the middle.
    const int x = width / 2 + static_cast<int>(0.27f * height);
    // Measured against the picture taken just before the shot, since the hurt player's rim is
    // already in both. The next check mirrors the point across the centre.
    EXPECT_GT(redness(shot, x, height / 2), redness(after, x, height / 2) + 80);
    EXPECT_LT(std::abs(redness(shot, width / 2 - (x - width / 2), height / 2) - redness(after, width / 2 - (x - width / 2), height / 2)), 5)
        << "no arrow on the left";
}

// The screen fader's overlay darkens the whole view as it fades to black; the damage overlay's
// flash (a sprite widget) tints it, and its indicator is an arrow at its turn (-90: to the right).
TEST_F(HudOverlayTest, TheFaderDarkensTheViewAndTheDamageOverlaysFlashAndArrowShow) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(open());
    const Picture plain = frame();
    const int lit = brightness(plain, width / 4, height / 4);
    ASSERT_GT(lit, 40);

    engine::GameObject& fade = app.world().createObject("fader");
    fade.addComponent<engine::Image>().rect = {0, 0, engine::Camera::screenWidth, engine::Camera::screenHeight};
    kit::ScreenFader& fader = fade.addComponent<kit::ScreenFader>();
    app.runFrames(1);
    fader.fade(engine::Color::black(), 1, 0);
    app.runSeconds(0.5f);
    // Half of a one-second fade leaves about half the light: with lit at 120, 40 to 80 passes. The
    // further 0.6 seconds take it past the end.
    EXPECT_NEAR(brightness(frame(), width / 4, height / 4), lit / 2, lit / 6) << "half-way to black";
    app.runSeconds(0.6f);
    EXPECT_LT(brightness(frame(), width / 4, height / 4), 3);
    // Switched off so that its black does not cover the widgets tested next.
    fade.setActive(false);

    engine::GameObject& flash = app.world().createObject("flash");
    auto& sprite = flash.addComponent<kit::SpriteWidget>();
    sprite.rect = {0, 0, engine::Camera::screenWidth, engine::Camera::screenHeight};
    sprite.color = {1, 0, 0, 0.5f};
    engine::GameObject& indicatorObject = app.world().createObject("indicator");
    auto& arrowSprite = indicatorObject.addComponent<kit::SpriteWidget>();
    arrowSprite.rect = {610, 330, 60, 60};
    arrowSprite.color = {1, 0.1f, 0.1f, 1};
    auto& indicator = indicatorObject.addComponent<commando::UIDamageIndicator>();
    indicator.sprite = arrowSprite;
    indicator.rotationOffset = -90;
    const Picture tinted = frame();
    Picture::Pixel px = tinted.at(width / 4, height / 4);
    // The wall's own colour has equal red and green, so the gap between them comes from the tint.
    EXPECT_GT(px.r, px.g + 60) << "the flash";
    const int arrowX = width / 2 + static_cast<int>(0.27f * height);
    // The red flash still lies over the whole view, so the arrow is told from it by a red above
    // 230, which the two points after this must not reach.
    EXPECT_GT(tinted.at(arrowX, height / 2).r, 230) << "the arrow to the right";
    EXPECT_LT(tinted.at(width / 2, height / 2 - static_cast<int>(0.27f * height)).r, 230) << "none up";
    EXPECT_LT(tinted.at(width / 2 + 20, height / 2 - 20).r, 230) << "the arrow's square widget itself is not drawn";
}

}  // namespace
