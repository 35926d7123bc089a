#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/window/canvas_viewport.h"
#include "app/window/input_mapping.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "kit/touch_controls/touch_controls.h"
#include "tests/support/app_fixture.h"

namespace {

using commando::window::CanvasViewport;
using commando::window::WindowInput;
using engine::Input;
using engine::Vector2;

// Fingers as SDL gives them where touches are not also the mouse (the browser build): each one its
// own touch of the on-screen controls, off them one finger the pointer of the interface.
class FingerInputTest : public AppTest {
protected:
    FingerInputTest() { SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); }
    ~FingerInputTest() override { SDL_ResetHints(); }

    // A finger event at a canvas point, in a window the canvas fills exactly.
    void finger(Uint32 type, SDL_FingerID id, Vector2 point) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = point.x / 1280;
        event.tfinger.y = point.y / 720;
        input.handle(event, app, viewport);
    }
    Vector2 centreOf(std::string_view name) { return controls.control(name)->rect.centre(); }

    CanvasViewport viewport = CanvasViewport::fit(1280, 720);
    WindowInput input;
    engine::GameObject& canvas = make("controls canvas");
    kit::TouchControls& controls = canvas.addComponent<kit::TouchControls>();
};

TEST_F(FingerInputTest, OneThumbMovesWhileTheOtherLooksAndAThirdFingerFires) {
    const Vector2 stick = centreOf("Move Stick");
    finger(SDL_FINGERDOWN, 11, stick);
    finger(SDL_FINGERDOWN, 12, {700, 100});  // the look area, away from the buttons
    finger(SDL_FINGERMOTION, 11, stick + Vector2{0, -100});
    finger(SDL_FINGERMOTION, 12, {730, 100});
    finger(SDL_FINGERDOWN, 13, centreOf("Fire"));
    runFrames(1);
    EXPECT_NEAR(Input::getAxis("Vertical"), 1, 1e-4);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 30 * Input::mouseAxisScale);
    EXPECT_TRUE(Input::getButton("Fire"));

    // Each finger lifted ends its own touch only.
    finger(SDL_FINGERUP, 13, centreOf("Fire"));
    runFrames(1);
    EXPECT_FALSE(Input::getButton("Fire"));
    EXPECT_NEAR(Input::getAxis("Vertical"), 1, 1e-4);
    finger(SDL_FINGERUP, 11, stick);
    finger(SDL_FINGERUP, 12, {730, 100});
    runFrames(1);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);
    EXPECT_TRUE(controls.heldButtons().empty());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(FingerInputTest, AFingerOffTheControlsTapsAButtonAndASecondOneMeanwhileDoesNot) {
    canvas.setActive(false);
    int clicks = 0;
    auto& button = make("Play").addComponent<engine::Button>();
    button.rect = {540, 300, 200, 80};
    button.onClick.addListener("test.Play", [&clicks] { ++clicks; });
    runFrames(1);
    finger(SDL_FINGERDOWN, 1, {640, 340});
    finger(SDL_FINGERDOWN, 2, {600, 320});  // the pointer is held by the first finger
    finger(SDL_FINGERUP, 2, {600, 320});
    EXPECT_EQ(clicks, 0);
    finger(SDL_FINGERUP, 1, {640, 340});
    EXPECT_EQ(clicks, 1);
    // Dragged off before it is lifted, a press is no click.
    finger(SDL_FINGERDOWN, 3, {640, 340});
    finger(SDL_FINGERMOTION, 3, {100, 100});
    finger(SDL_FINGERUP, 3, {100, 100});
    EXPECT_EQ(clicks, 1);
    // The mouse's cursor locked (a mission in play) leaves fingers free to tap.
    Input::setCursorLocked(true);
    EXPECT_TRUE(input.followLock(app));
    finger(SDL_FINGERDOWN, 4, {640, 340});
    finger(SDL_FINGERUP, 4, {640, 340});
    EXPECT_EQ(clicks, 2);
}

TEST_F(FingerInputTest, WhereFingersAreAlsoTheMouseTheirOwnEventsAreLeftToIt) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    finger(SDL_FINGERDOWN, 11, centreOf("Fire"));
    runFrames(1);
    EXPECT_FALSE(Input::getButton("Fire"));
    EXPECT_TRUE(controls.heldButtons().empty());
}

}  // namespace
