/*
 * Drives the player's rig in two ways and reads the result back from its position, yaw, aim,
 * health and ammunition. Some tests call the rig directly with move, look, jump and fire; others
 * turn readInput on, which the fixture leaves off, and feed keys, pointer and touch buttons
 * through the engine's input. The press tests add a loaded gun and a button on the canvas, and
 * reduce a held press to the shots it fired and the degrees it turned. Tests that freeze time do
 * so through the engine's time scale, after the rig has had frames to run in.
 */
#include "kit/shooter/player_rig.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "kit/shooter/first_aid_kit.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

class PlayerTest : public ShooterTest {};

TEST_F(PlayerTest, DeathShowsTheLevelFailedPanelAfterOneAndAHalfSecondsAndStopsTime) {
    kit::PlayerRig& rig = player();
    kit::PlayerHealth& health = *rig.health;
    engine::GameObject& crossHair = make("cross-hair");
    engine::GameObject& hud = make("hud");
    engine::GameObject& failed = make("level failed");
    failed.setActive(false);
    engine::GameObject& controls = make("controls");
    health.crossHair = crossHair;
    health.hudCanvas = hud;
    health.levelFailedPanel = failed;
    health.controlsCanvas = controls;
    runFrames(1);

    health.damage(60);
    EXPECT_FLOAT_EQ(health.hitPoints, 40);
    EXPECT_FALSE(health.dead());
    // Of the 100 hit points 40 are left, so this hit would take them to -5; they stop at 0.
    health.damage(45);
    EXPECT_TRUE(health.dead());
    EXPECT_FLOAT_EQ(health.hitPoints, 0);
    health.heal(50);
    EXPECT_FLOAT_EQ(health.hitPoints, 0) << "the dead are not healed";

    // No frame has run since the fatal hit, so the two runs bracket the delay: 1.4 s falls short
    // of 1.5 s, and 0.2 s more goes past it.
    runSeconds(1.4f);
    EXPECT_TRUE(crossHair.activeSelf());
    EXPECT_FALSE(failed.activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
    runSeconds(0.2f);
    EXPECT_FALSE(crossHair.activeSelf());
    EXPECT_FALSE(hud.activeSelf());
    EXPECT_TRUE(failed.activeSelf());
    EXPECT_FALSE(controls.activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::scale(), 0);
    EXPECT_FALSE(rig.fire());
}

TEST_F(PlayerTest, SettingHitPointsClampsToTheMaximumAndZeroKills) {
    kit::PlayerRig& rig = player();
    kit::PlayerHealth& health = *rig.health;
    health.setHitPoints(250);
    EXPECT_FLOAT_EQ(health.hitPoints, 100);
    health.setHitPoints(75.5f);
    EXPECT_FLOAT_EQ(health.hitPoints, 75.5f);
    health.setHitPoints(0);
    EXPECT_TRUE(health.dead());
}

TEST_F(PlayerTest, WalksRunsAndStopsAtAWall) {
    ground();
    kit::PlayerRig& rig = player();
    wall({0, 1, 6}, {10, 2, 1});
    runPhysicsSteps(10);
    EXPECT_TRUE(rig.grounded());
    const float startY = rig.transform().position().y;

    rig.move({0, 1});
    runPhysicsSteps(25);  // 0.5 s at 4 m/s
    EXPECT_NEAR(rig.transform().position().z, 2.0f, 0.2f);
    rig.setRunning(true);
    runPhysicsSteps(50);  // would be 7 m more, but the wall's face stands at 5.5
    // The capsule's radius of 0.4 m holds its centre that far short of the face, at 5.1.
    EXPECT_NEAR(rig.transform().position().z, 5.5f - 0.4f, 0.1f);
    EXPECT_NEAR(rig.transform().position().y, startY, 0.1f);

    // Turned right, forward input walks along +x.
    rig.setRunning(false);
    rig.look(90, 0);
    // The forward input given at the start is still in force, so the turn alone changes the
    // heading. Another 0.5 s at 4 m/s gives 2 m, this time along x.
    runPhysicsSteps(25);
    EXPECT_NEAR(rig.transform().position().x, 2.0f, 0.2f);
}

TEST_F(PlayerTest, JumpsFallsBackByItsGravityAndLands) {
    ground();
    kit::PlayerRig& rig = player({0, 3, 0});
    // The capsule's centre starts at 3 and rests at 1, half its height. A fall of 2 m at 20 m/s²
    // takes about 0.45 s, well within this 1 s.
    runPhysicsSteps(50);
    ASSERT_TRUE(rig.grounded()) << "it fell onto the ground";
    const float standing = rig.transform().position().y;
    EXPECT_NEAR(standing, 1.0f, 0.15f);

    rig.jump();
    // After 0.2 s the rise is 5 * 0.2 - 10 * 0.04 = 0.6 m. The whole jump lasts 0.5 s, so the rig
    // is still in the air here and the 40 steps that follow leave time to land.
    runPhysicsSteps(10);
    EXPECT_FALSE(rig.grounded());
    // 5 m/s up against 20 m/s²: 0.625 m at the top after 0.25 s.
    EXPECT_GT(rig.transform().position().y, standing + 0.4f);
    runPhysicsSteps(40);
    EXPECT_TRUE(rig.grounded());
    EXPECT_NEAR(rig.transform().position().y, standing, 0.15f);
}

TEST_F(PlayerTest, TheEnginesInputDrivesTheRig) {
    ground();
    kit::PlayerRig& rig = player();
    rig.readInput = true;
    runPhysicsSteps(5);
    app.input().press(engine::Key::W);
    runPhysicsSteps(25);
    app.input().release(engine::Key::W);
    runPhysicsSteps(5);
    EXPECT_GT(rig.transform().position().z, 1.5f);
    app.input().movePointer({100, 0});
    runFrames(1);
    EXPECT_GT(rig.yaw(), 1.0f);
}

TEST_F(PlayerTest, TheRightMouseButtonAimsWhileHeldAndTheTouchAimButtonToggles) {
    ground();
    kit::PlayerRig& rig = player();
    rig.readInput = true;
    runFrames(1);
    engine::Input& input = app.input();
    input.pressMouse(1);
    runFrames(3);
    EXPECT_TRUE(rig.aiming()) << "held";
    input.releaseMouse(1);
    runFrames(1);
    EXPECT_FALSE(rig.aiming()) << "let go";

    input.pressTouchButton("Aim");
    runFrames(1);
    input.releaseTouchButton("Aim");
    // The frames run after the release tell a toggle from a hold: a held aim would have ended by
    // the time it is checked.
    runFrames(3);
    EXPECT_TRUE(rig.aiming()) << "a tap on the touch button turns the aim on";
    input.pressTouchButton("Aim");
    runFrames(1);
    input.releaseTouchButton("Aim");
    runFrames(1);
    EXPECT_FALSE(rig.aiming()) << "and the next tap off";

    // Let go while the game is frozen: the aim still ends, no zoom is left behind.
    input.pressMouse(1);
    runFrames(1);
    engine::Time::setScale(0);
    input.releaseMouse(1);
    runFrames(2);
    EXPECT_FALSE(rig.aiming());
}

TEST_F(PlayerTest, NoControlReachesTheRigWhileTheGameIsFrozen) {
    ground();
    kit::PlayerRig& rig = player();
    rig.readInput = true;
    runFrames(1);
    engine::Time::setScale(0);
    app.input().movePointer({300, 0});
    app.input().pressMouse(1);
    runFrames(2);
    EXPECT_EQ(rig.yaw(), 0.0f) << "no look";
    EXPECT_FALSE(rig.aiming()) << "no aim";
    engine::Time::setScale(1);
    // The pointer is given as a position, so it has to go somewhere other than 300 for there to be
    // motion once time runs again.
    app.input().movePointer({400, 0});
    runFrames(1);
    EXPECT_GT(rig.yaw(), 1.0f) << "with time running the controls work again";
}

// A rig that reads the input, a loaded pistol in hand and a button on the canvas.
class PlayerPressTest : public PlayerTest {
protected:
    void SetUp() override {
        ground();
        rig.readInput = true;
        gun.setAmmunition(30);
        list.startingSlot = 0;
        // Covers x 100 to 300 and y 100 to 180: the tests' (200, 140) is its middle, and (700,
        // 400) lies well off it.
        button.rect = {100, 100, 200, 80};
        runFrames(2);
    }

    struct Outcome {
        int shots;
        float turned;  // degrees of yaw
    };
    // Holds the left mouse button for frames at `from`, sliding to `to` after the first frame.
    Outcome holdLeft(engine::Vector2 from, engine::Vector2 to, int frames) {
        engine::Input& input = app.input();
        input.movePointer(from);
        // Uses up the pointer's jump to `from` before yaw is sampled, so that only motion during
        // the press counts as turning.
        runFrames(1);
        const int ammo = gun.ammo;
        const float yaw = rig.yaw();
        input.pressMouse(0);
        runFrames(1);
        input.movePointer(to);
        // One held frame has already run at `from`, which makes `frames` in all; it must be at
        // least 1.
        runFrames(frames - 1);
        input.releaseMouse(0);
        runFrames(1);
        // Both values are differences from the samples taken before the press, so several holds
        // can follow one another on the same rig without resetting it.
        return {ammo - gun.ammo, rig.yaw() - yaw};
    }

    // These are initialised from top to bottom, and the list needs the rig as the gun needs the
    // list, so their order must stay. They exist before SetUp runs, which is why it can configure
    // them.
    kit::PlayerRig& rig = player();
    kit::WeaponList& list = weaponList(rig);
    kit::Weapon& gun = addWeapon(list, 0);
    engine::Button& button = make("button").addComponent<engine::Button>();
};

// A press that begins on a button is the interface's for as long as it is held, wherever it slides;
// the same press on the open view fires and turns the view.
TEST_F(PlayerPressTest, APressThatBeginsOnAButtonNeitherFiresNorTurnsTheView) {
    // The offset `right` gives the last case some motion. With the pointer still, the view would
    // not turn even though the press belongs to the game.
    const engine::Vector2 onButton{200, 140}, openView{700, 400}, right{60, 0};
    struct Case {
        const char* what;
        engine::Vector2 from, to;
        bool game;
    } cases[] = {
        {"held on the button", onButton, onButton, false},
        {"begun on the button, slid off it", onButton, openView, false},
        {"begun on the open view, slid onto the button", openView, onButton, true},
        {"on the open view", openView, openView + right, true},
    };
    for (const Case& c : cases) {
        const Outcome outcome = holdLeft(c.from, c.to, 6);
        EXPECT_EQ(outcome.shots > 0, c.game) << c.what;
        EXPECT_EQ(outcome.turned != 0, c.game) << c.what;
    }
}

TEST_F(PlayerPressTest, TheTouchControlsFireAndARightPressOnAButtonDoesNotAim) {
    engine::Input& input = app.input();
    input.movePointer({200, 140});
    input.pressMouse(1);
    runFrames(3);
    EXPECT_FALSE(rig.aiming()) << "the right button pressed on a button";
    input.releaseMouse(1);
    // The touch controls' Fire button fires, even with a left press held on the button.
    input.pressMouse(0);
    runFrames(1);
    // Sampled after the left press has had its frame, so the drop checked below comes from the
    // Fire button.
    const int before = gun.ammo;
    input.pressTouchButton("Fire");
    runFrames(2);
    EXPECT_LT(gun.ammo, before);
    input.releaseTouchButton("Fire");
    input.releaseMouse(0);
    runFrames(1);
}

// A window that holds the cursor for the view fires where the view looks, whatever lies under the
// game's pointer.
TEST_F(PlayerPressTest, WithTheCursorCapturedThePressIsTheTrigger) {
    app.input().captureCursor(true);
    // The point is on the button, where the same press fires nothing while the cursor is not
    // captured.
    EXPECT_GT(holdLeft({200, 140}, {200, 140}, 2).shots, 0);
}

// No control comes while the on-screen controls are hidden (a cut-scene, a briefing, a panel).
TEST_F(PlayerPressTest, NoControlReachesTheRigWhileItsControlsCanvasIsHidden) {
    engine::GameObject& canvas = make("controls");
    rig.controlsCanvas = canvas;
    canvas.setActive(false);
    const Outcome hidden = holdLeft({700, 400}, {760, 400}, 4);
    EXPECT_EQ(hidden.shots, 0) << "no shot";
    EXPECT_EQ(hidden.turned, 0.0f) << "no look";
    app.input().press(engine::Key::W);
    runFrames(10);
    EXPECT_NEAR(rig.transform().position().z, 0.0f, 0.01f) << "no walk";
    // W stays down from here on and is not pressed again: a key already held takes effect once the
    // controls are shown.
    canvas.setActive(true);
    runFrames(10);
    app.input().release(engine::Key::W);
    EXPECT_GT(rig.transform().position().z, 0.1f) << "shown again, the controls work";
    EXPECT_GT(holdLeft({700, 400}, {760, 400}, 4).shots, 0);
}

TEST_F(PlayerTest, AFirstAidKitHealsAHurtPlayerOnceAndIsUsedUp) {
    ground();
    kit::PlayerRig& rig = player();
    rig.health->setHitPoints(30);
    engine::GameObject& kitObject = make("first aid");
    kitObject.transform().setPosition({0, 1, 3});
    auto& box = kitObject.addComponent<engine::BoxCollider>();
    // As a trigger the box does not block the rig, which can walk through it.
    box.isTrigger = true;
    kitObject.addComponent<kit::FirstAidKit>().healAmount = 50;
    runPhysicsSteps(2);
    EXPECT_FLOAT_EQ(rig.health->hitPoints, 30);
    rig.move({0, 1});
    // In 1 s at 4 m/s the rig passes the kit at z = 3. One use gives 30 + 50 = 80; a second would
    // show as more.
    runPhysicsSteps(50);
    EXPECT_FLOAT_EQ(rig.health->hitPoints, 80);
    EXPECT_EQ(app.world().findObjectOfType<kit::FirstAidKit>(), nullptr);
}

}  // namespace
