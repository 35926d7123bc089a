#include "missions/searchlight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "tests/support/app_fixture.h"

namespace {

class SearchlightTest : public AppTest {
protected:
    SearchlightTest() {
        light.transform().setLocalRotation(engine::Quaternion::euler(32, 90, 0));
        sweep = &light.addComponent<commando::Searchlight>();
        sweep->sweepDegrees = 70;
        sweep->sweepSeconds = 8;
    }
    // The beam's heading in degrees about the vertical, and its tilt below the horizon.
    float heading() const {
        const engine::Vector3 f = light.transform().forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
    float tilt() const { return -std::asin(light.transform().forward().y) * 180.0f / 3.14159265f; }

    engine::GameObject& light = make("Searchlight");
    commando::Searchlight* sweep = nullptr;
};

TEST_F(SearchlightTest, SweepsEitherSideOfItsPlaceKeepingItsTiltAndStandsStillWhilePaused) {
    runFrames(1);
    const float placed = 90;
    EXPECT_NEAR(heading(), placed, 2.0f);
    runSeconds(2);  // a quarter of the sweep: the far end on one side
    EXPECT_NEAR(heading(), placed + 70, 2.0f);
    EXPECT_NEAR(tilt(), 32, 0.5f);
    runSeconds(4);  // three quarters: the far end on the other side
    EXPECT_NEAR(heading(), placed - 70, 2.0f);
    EXPECT_NEAR(tilt(), 32, 0.5f);
    engine::Time::setScale(0);
    const float paused = heading();
    runSeconds(1);
    EXPECT_EQ(heading(), paused);
}

}  // namespace
