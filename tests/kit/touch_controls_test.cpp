/*
 * Feeds made-up touches to the on-screen controls and reads the result where a game would, from
 * the engine's virtual buttons and axes. A touch goes in by finger number and position, and a
 * frame must run before the input shows it. The finger number ties a touch's beginning, moves and
 * end together, so two fingers can work two controls at once.
 */
#include "kit/touch_controls/touch_controls.h"

#include "engine/input/input.h"
#include "tests/support/app_fixture.h"

using engine::Input;
using engine::Vector2;
using kit::TouchControls;

namespace {

class TouchControlsTest : public AppTest {
protected:
    // The name must be that of an existing control, as the pointer is used without a check.
    Vector2 centreOf(std::string_view name) {
        return controls.control(name)->rect.centre();
    }
    // Must stay declared above controls, whose initialiser uses it: members are initialised in the
    // order of their declaration.
    engine::GameObject& canvas = make("controls canvas");
    TouchControls& controls = canvas.addComponent<TouchControls>();
};

TEST_F(TouchControlsTest, EveryControlIsAWidgetWithARectangleOnTheCanvas) {
    for (const char* name : {"Move Stick", "Look Area", "Fire", "Aim", "Jump", "Reload", "Grenade", "Heal", "Switch Weapon"}) {
        engine::Image* widget = controls.control(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_GT(widget->rect.width, 0) << name;
        EXPECT_GE(widget->rect.x, 0);
        EXPECT_LE(widget->rect.x + widget->rect.width, 1280) << name;
        EXPECT_LE(widget->rect.y + widget->rect.height, 720) << name;
    }
}

// A press shows as down for one frame and as held from then on; the frame after the finger lifts
// shows up and no longer held. Finger 1 is lifted before the next button takes it.
TEST_F(TouchControlsTest, ButtonsHoldTheirVirtualButtons) {
    for (const char* name : TouchControls::buttonNames) {
        controls.touchBegan(1, centreOf(name));
        runFrames(1);
        EXPECT_TRUE(Input::getButtonDown(name)) << name;
        runFrames(1);
        EXPECT_TRUE(Input::getButton(name)) << name;
        EXPECT_FALSE(Input::getButtonDown(name)) << name;
        controls.touchEnded(1);
        runFrames(1);
        EXPECT_TRUE(Input::getButtonUp(name)) << name;
        EXPECT_FALSE(Input::getButton(name)) << name;
    }
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(TouchControlsTest, TheStickPushesTheMoveAxesAndTheLookAreaDragsTheLookAxes) {
    Vector2 centre = centreOf("Move Stick");
    controls.touchBegan(1, centre);
    // The offset is 206.2 long, beyond the stick's circle, so it is cut to length 1 with its
    // direction kept: 50 / 206.2 = 0.2425 and 200 / 206.2 = 0.9701. Screen y grows downwards, so
    // -200 is forward.
    controls.touchMoved(1, centre + Vector2{50, -200});  // half right, beyond full forward
    controls.touchBegan(2, {700, 100});                  // the look area, away from the buttons
    controls.touchMoved(2, {720, 90});
    runFrames(1);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.2425f, 1e-3);  // clamped to the stick's circle
    EXPECT_NEAR(Input::getAxis("Vertical"), 0.9701f, 1e-3);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 20 * Input::mouseAxisScale);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 10 * Input::mouseAxisScale);
    runFrames(1);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0);  // the drag was one frame's
    EXPECT_NEAR(Input::getAxis("Vertical"), 0.9701f, 1e-3);
    controls.touchEnded(1);
    runFrames(1);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);
}

TEST_F(TouchControlsTest, HidingTheCanvasLetsGoAndAHiddenCanvasTakesNoTouches) {
    controls.touchBegan(1, centreOf("Fire"));
    runFrames(1);
    ASSERT_TRUE(Input::getButton("Fire"));
    canvas.setActive(false);
    runFrames(1);
    EXPECT_FALSE(Input::getButton("Fire"));
    // Finger 1 was never lifted, so the empty list at the end shows that hiding let go of Fire and
    // that this touch took hold of nothing.
    controls.touchBegan(2, centreOf("Jump"));
    runFrames(1);
    EXPECT_FALSE(Input::getButton("Jump"));
    EXPECT_TRUE(controls.heldButtons().empty());
}

}  // namespace
