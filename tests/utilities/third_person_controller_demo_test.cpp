#include "utilities/third_person_controller_demo.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/app_fixture.h"

using commando::ThirdPersonControllerDemo;
using engine::GameObject;
using engine::Key;
using engine::Vector3;

namespace {

// A character body without gravity one unit above a ground box whose top is at y 0: the ground ray
// (from 0.3 down to -0.2) reaches it. Each step on the ground keeps 0.9 of the velocity (drag 5 over 0.02 s).
class ControllerTest : public AppTest {
protected:
    ControllerTest() {
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().size = {100, 1, 100};
        character.transform().setPosition({0, 1, 0});
        body = &character.addComponent<engine::Rigidbody>();
        body->useGravity = false;
        controller = &character.addComponent<ThirdPersonControllerDemo>();
        runFrames(1);
    }
    // Runs frames until one more physics step has run, input held as it is.
    void step() { runPhysicsSteps(1); }
    void lift() { character.transform().setPosition({0, 50, 0}); }

    GameObject& ground = make("Ground");
    GameObject& character = make("Character");
    engine::Rigidbody* body = nullptr;
    ThirdPersonControllerDemo* controller = nullptr;
};

TEST_F(ControllerTest, TakesItsOwnBodyAndFreezesItsRotation) {
    EXPECT_EQ(controller->target.get(), body);
    EXPECT_TRUE(body->freezeRotation);
    step();
    EXPECT_TRUE(controller->Grounded());
    EXPECT_EQ(body->drag, 5.0f);
}

TEST_F(ControllerTest, RunningForwardBackwardsAndWalkingBackwardsScaleTheSpeed) {
    struct Case {
        bool walking;
        Key key;
        float velocityZ;  // after one step from rest
    };
    const Case cases[] = {
        {false, Key::W, 1 * 0.9f},
        {false, Key::S, -0.5f * 0.9f},
        {true, Key::W, 0.5f * 0.9f},
        {true, Key::S, -0.25f * 0.9f},  // divided by 4
    };
    bool walking = false;
    for (const Case& c : cases) {
        if (walking != c.walking) {
            app.input().tap(Key::LeftShift);
            runFrames(2);
            walking = c.walking;
        }
        body->velocity = {};
        app.input().press(c.key);
        runFrames(1);  // the key is down from this frame on
        body->velocity = {};
        step();
        EXPECT_NEAR(body->velocity.z, c.velocityZ, 1e-5f) << (c.walking ? "walking " : "running ") << engine::keyName(c.key);
        EXPECT_NEAR(body->velocity.x, 0, 1e-6f);
        app.input().release(c.key);
        runFrames(1);
    }
}

TEST_F(ControllerTest, WithoutInputOnTheGroundItStopsButKeepsItsVerticalVelocity) {
    step();
    body->velocity = {3, -2, 1};
    step();
    EXPECT_EQ(body->velocity.x, 0.0f);
    EXPECT_EQ(body->velocity.z, 0.0f);
    EXPECT_NEAR(body->velocity.y, -2 * 0.9f, 1e-5f);  // only the ground drag took from it
}

TEST_F(ControllerTest, InTheAirThereIsNoDragAndNoSteering) {
    lift();
    body->velocity = {0, 0, 2};
    app.input().press(Key::D);
    app.input().press(Key::W);
    runFrames(1);
    body->velocity = {0, 0, 2};
    step();
    EXPECT_FALSE(controller->Grounded());
    EXPECT_EQ(body->drag, 0.0f);
    EXPECT_EQ(body->velocity.z, 2.0f);
    EXPECT_EQ(body->velocity.x, 0.0f);
}

TEST_F(ControllerTest, HoldingJumpOnTheGroundPushesUpAtEveryStepAndCallsOnJump) {
    int jumps = 0;
    controller->onJump = [&jumps] { ++jumps; };
    app.input().press(Key::Space);
    runFrames(1);
    const int before = jumps;  // that frame may have stepped already
    body->velocity = {};
    step();
    EXPECT_EQ(jumps, before + 1);
    EXPECT_NEAR(body->velocity.y, 0.9f, 1e-5f);
    step();
    EXPECT_EQ(jumps, before + 2);  // the ray still hits
    lift();
    step();
    EXPECT_EQ(jumps, before + 2);
}

TEST_F(ControllerTest, TheKeyboardTurnsTheBodyAboutItsUpAxis) {
    app.input().press(Key::D);
    runFrames(1);
    const float start = character.transform().eulerAngles().y;
    runFrames(30);  // half a second at 2 degrees a second per unit of axis
    EXPECT_NEAR(character.transform().eulerAngles().y - start, 1, 1e-3f);
}

TEST_F(ControllerTest, SidestepsWithQAndEAndTheHorizontalAxisWhileTheRightButtonIsHeld) {
    app.input().tap(Key::E);
    runFrames(1);
    EXPECT_EQ(controller->SidestepAxisInput(), 1.0f);
    runFrames(1);
    EXPECT_EQ(controller->SidestepAxisInput(), 0.0f);
    app.input().pressMouse(1);
    app.input().press(Key::A);
    runFrames(1);
    EXPECT_EQ(controller->SidestepAxisInput(), -1.0f);
}

TEST(ControllerWithoutBody, LogsTheMissingTargetAndSwitchesItselfOff) {
    engine::App app;
    app.scenes().add("test", 100, [](engine::Scene&) {});
    app.scenes().openNow("test");
    auto& controller = app.world().createObject("Nobody").addComponent<ThirdPersonControllerDemo>();
    app.runFrames(2);
    EXPECT_TRUE(app.log().contains("No target assigned. Please correct and restart."));
    EXPECT_FALSE(controller.enabled());
}

}  // namespace
