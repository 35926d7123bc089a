/*
 * Checks that screen points and world rays undo each other, and that pointer, camera and canvas
 * use the same screen coordinates. The fixture sets up one tagged camera and one box collider. The
 * tests project the box's position to the screen, put the pointer there and go back the other way,
 * by a raycast or a widget lookup.
 */
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/widget.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

class ScreenRay : public AppTest {
protected:
    ScreenRay() {
        GameObject& eye = make("camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 1, -10});
        eye.transform().setEulerAngles({0, 20, 0});  // turned a little to the right
        eye.addComponent<Camera>();
        GameObject& target = make("enemy");
        target.setTag("Enemy");
        target.transform().setPosition({4, 3, 2});
        target.addComponent<BoxCollider>();
    }
    // Moves the pointer there and casts from the main camera through it.
    GameObject* hitUnderPointer(Vector2 point) {
        app.input().movePointer(point);
        runFrames(1);
        Ray ray = Camera::main()->screenPointToRay(Input::mousePosition());
        RaycastHit hit;
        // The hit is read only after raycast reports one; a miss comes back as nullptr, which the
        // tests compare with directly.
        return Physics::raycast(ray.origin, ray.direction, hit) ? hit.gameObject() : nullptr;
    }
};

TEST_F(ScreenRay, TheRayThroughThePointerHitsWhatIsDrawnUnderIt) {
    Vector3 onScreen = Camera::main()->worldToScreenPoint({4, 3, 2});
    // Above the camera's height, so above the screen's middle: top-left origin, y downwards.
    EXPECT_LT(onScreen.y, Camera::screenHeight / 2);
    EXPECT_EQ(hitUnderPointer({onScreen.x, onScreen.y}), app.world().find("enemy"));
    EXPECT_EQ(hitUnderPointer({onScreen.x, onScreen.y + 60}), nullptr);
    EXPECT_EQ(hitUnderPointer({onScreen.x + 60, onScreen.y}), nullptr);
}

TEST_F(ScreenRay, TheRayStartsAtTheCameraAndGoesBackThroughTheProjection) {
    const Vector2 points[] = {{0, 0}, {640, 360}, {1279, 719}, {200, 500}};
    const Camera& camera = *Camera::main();
    for (Vector2 point : points) {
        Ray ray = camera.screenPointToRay(point);
        EXPECT_EQ(ray.origin, (Vector3{0, 1, -10}));
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5);
        // Each point along a ray projects to the same screen point, so the distance 25 has no
        // special meaning.
        Vector3 back = camera.worldToScreenPoint(ray.pointAt(25));
        EXPECT_NEAR(back.x, point.x, 1e-2);
        EXPECT_NEAR(back.y, point.y, 1e-2);
    }
}

TEST_F(ScreenRay, CanvasPointerAndCameraShareTheirScreenPoints) {
    Vector3 onScreen = Camera::main()->worldToScreenPoint({4, 3, 2});
    auto& marker = make("marker").addComponent<Widget>();
    // A 10 by 10 square centred on the projected point: an x of 700 gives a square from 695 to
    // 705.
    marker.rect = {onScreen.x - 5, onScreen.y - 5, 10, 10};
    app.input().movePointer({onScreen.x, onScreen.y});
    runFrames(1);
    EXPECT_EQ(widgetAt(Input::mousePosition()), &marker);
}

}  // namespace
