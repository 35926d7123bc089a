/*
 * Flies a camera along a timed path and checks where it stands as game time passes. The component
 * sits on a cut-scene object but moves a separate camera object, so activating the first starts
 * the second from the first point. A pause keeps the progress made, while stopping or deactivating
 * gives it up and leaves the camera where it was.
 */
#include "kit/flythrough/flythrough_camera.h"

#include "engine/core/component_registry.h"
#include "tests/support/app_fixture.h"

using engine::Vector3;
using kit::FlythroughCamera;

namespace {

class FlythroughTest : public AppTest {
protected:
    FlythroughTest() {
        // The object is inactive while the path is filled in, so a test's setActive(true) starts
        // the flight with the points and durations complete.
        cutScene.setActive(false);
        flythrough.cameraObject = camera;
        // 2 s from the first point to the second, 1 s on to the third.
        flythrough.positions = {{0, 0, 0}, {10, 0, 0}, {10, 0, 5}};
        // There is one duration for each leg, so one fewer than there are points.
        flythrough.durations = {2, 1};
    }
    Vector3 at() const { return camera.transform().position(); }

    // Members are initialised in the order of declaration, so cutScene must stay above flythrough,
    // which is added to it.
    engine::GameObject& cutScene = make("cut scene");
    engine::GameObject& camera = make("camera");
    FlythroughCamera& flythrough = cutScene.addComponent<FlythroughCamera>();
};

void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

TEST_F(FlythroughTest, PlaysWhenItsObjectBecomesActiveAndFliesThePathOverGameTime) {
    camera.transform().setPosition({7, 7, 7});
    runSeconds(1);
    expectNear(at(), {7, 7, 7});  // nothing yet: its object is inactive

    cutScene.setActive(true);
    EXPECT_TRUE(flythrough.playing());
    expectNear(at(), {0, 0, 0});
    runSeconds(1);
    expectNear(at(), {5, 0, 0});
    runSeconds(1.5f);
    // 2.5 s in, the first leg has used 2 s and the 1 s leg is half done: z = 5 x 0.5 = 2.5.
    expectNear(at(), {10, 0, 2.5f});
    runSeconds(1);
    expectNear(at(), {10, 0, 5});
    EXPECT_FALSE(flythrough.playing());  // arrived
}

TEST_F(FlythroughTest, PauseHoldsTheCameraAndResumeGoesOnFromThere) {
    cutScene.setActive(true);
    runSeconds(1);
    flythrough.pause();
    runSeconds(3);
    expectNear(at(), {5, 0, 0});
    EXPECT_TRUE(flythrough.paused());
    flythrough.resume();
    runSeconds(0.5f);
    // Only 1 + 0.5 s count, as the paused 3 s do not: 1.5 of 2 s puts x at 10 x 0.75 = 7.5.
    expectNear(at(), {7.5f, 0, 0});
}

TEST_F(FlythroughTest, StopEndsTheFlightWhereItIsAndPlayStartsOver) {
    cutScene.setActive(true);
    runSeconds(1);
    flythrough.stop();
    runSeconds(2);
    expectNear(at(), {5, 0, 0});
    EXPECT_FALSE(flythrough.playing());
    flythrough.play();
    // No frame has run since play(), so the jump to the first point happens within the call.
    expectNear(at(), {0, 0, 0});
}

TEST_F(FlythroughTest, DeactivationStopsItAndReactivationFliesAgainFromTheStart) {
    cutScene.setActive(true);
    runSeconds(1);
    cutScene.setActive(false);
    EXPECT_FALSE(flythrough.playing());
    runSeconds(1);
    expectNear(at(), {5, 0, 0});
    cutScene.setActive(true);
    expectNear(at(), {0, 0, 0});
}

TEST_F(FlythroughTest, TurnsFromEachPointsAnglesToTheNext) {
    // Angles go by point, like positions. Half-way through the first 2 s leg the turn from 0 to 90
    // degrees has reached 45.
    flythrough.angles = {{0, 0, 0}, {0, 90, 0}, {0, 90, 0}};
    cutScene.setActive(true);
    runSeconds(1);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 45, 0.1);
    EXPECT_EQ(engine::readField(app.world(), "FlythroughCamera.playing"), "true");
    runSeconds(3);
    EXPECT_EQ(engine::readField(app.world(), "FlythroughCamera.position"), "(10, 0, 5)");
    EXPECT_EQ(engine::readField(app.world(), "FlythroughCamera.playing"), "false");
}

}  // namespace
