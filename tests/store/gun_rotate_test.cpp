/*
 * Checks that a GunRotate component turns its object forty degrees per scaled second about the
 * object's own up axis.
 */
#include "store/gun_rotate.h"

#include "engine/core/time.h"
#include "tests/support/app_fixture.h"

using commando::GunRotate;

namespace {

class GunRotateTest : public AppTest {};

TEST_F(GunRotateTest, TurnsFortyDegreesASecondAboutItsOwnVerticalAxisWithScaledTime) {
    engine::GameObject& model = make("Sniper");
    model.transform().setLocalEulerAngles({20, 0, 35});  // tilted: its own vertical is not the world's
    model.addComponent<GunRotate>();
    const engine::Quaternion start = model.transform().rotation();
    const engine::Vector3 vertical = model.transform().up();
    runSeconds(0.5f);
    // A dot product of 1 means the up axis has not moved, so the turn was about it. Half a second
    // at 40 degrees a second gives 20.
    EXPECT_NEAR(engine::dot(model.transform().up(), vertical), 1.0f, 1e-5f);
    EXPECT_NEAR(engine::angle(start, model.transform().rotation()), 20.0f, 0.05f);

    const engine::Quaternion held = model.transform().rotation();
    engine::Time::setScale(0);
    runSeconds(1.0f);
    EXPECT_EQ(model.transform().rotation(), held);
    // Half scale for a full second gives 20 degrees again.
    engine::Time::setScale(0.5f);
    runSeconds(1.0f);
    EXPECT_NEAR(engine::angle(held, model.transform().rotation()), 20.0f, 0.05f);
}

}  // namespace
