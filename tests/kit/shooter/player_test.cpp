#include "kit/shooter/player_rig.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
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
    health.damage(45);
    EXPECT_TRUE(health.dead());
    EXPECT_FLOAT_EQ(health.hitPoints, 0);
    health.heal(50);
    EXPECT_FLOAT_EQ(health.hitPoints, 0) << "the dead are not healed";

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
    EXPECT_NEAR(rig.transform().position().z, 5.5f - 0.4f, 0.1f);
    EXPECT_NEAR(rig.transform().position().y, startY, 0.1f);

    // Turned right, forward input walks along +x.
    rig.setRunning(false);
    rig.look(90, 0);
    runPhysicsSteps(25);
    EXPECT_NEAR(rig.transform().position().x, 2.0f, 0.2f);
}

TEST_F(PlayerTest, JumpsFallsBackByItsGravityAndLands) {
    ground();
    kit::PlayerRig& rig = player({0, 3, 0});
    runPhysicsSteps(50);
    ASSERT_TRUE(rig.grounded()) << "it fell onto the ground";
    const float standing = rig.transform().position().y;
    EXPECT_NEAR(standing, 1.0f, 0.15f);

    rig.jump();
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
    app.input().movePointer({400, 0});
    runFrames(1);
    EXPECT_GT(rig.yaw(), 1.0f) << "with time running the controls work again";
}

TEST_F(PlayerTest, AFirstAidKitHealsAHurtPlayerOnceAndIsUsedUp) {
    ground();
    kit::PlayerRig& rig = player();
    rig.health->setHitPoints(30);
    engine::GameObject& kitObject = make("first aid");
    kitObject.transform().setPosition({0, 1, 3});
    auto& box = kitObject.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    kitObject.addComponent<kit::FirstAidKit>().healAmount = 50;
    runPhysicsSteps(2);
    EXPECT_FLOAT_EQ(rig.health->hitPoints, 30);
    rig.move({0, 1});
    runPhysicsSteps(50);
    EXPECT_FLOAT_EQ(rig.health->hitPoints, 80);
    EXPECT_EQ(app.world().findObjectOfType<kit::FirstAidKit>(), nullptr);
}

}  // namespace
