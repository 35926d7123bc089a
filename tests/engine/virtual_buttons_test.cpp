/*
 * Feeds key, mouse and touch events into the running app and reads the results back through the
 * static Input queries. The first test compares named buttons with their keys and touch controls;
 * the second combines the stick with a key. A frame runs between an event and its query, since the
 * down and up edges belong to frames.
 */
#include "engine/input/input.h"
#include "tests/support/app_fixture.h"

using engine::Input;
using engine::Key;

namespace {

using VirtualButtons = AppTest;

TEST_F(VirtualButtons, TheShootersButtonsFollowTheirKeysAndTheirTouchControls) {
    const struct {
        const char* button;
        Key key;
    } cases[] = {{"Reload", Key::R}, {"Grenade", Key::G}, {"Heal", Key::H}, {"Switch Weapon", Key::Tab}, {"Jump", Key::Space}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        app.input().press(c.key);
        runFrames(1);
        EXPECT_TRUE(Input::getButtonDown(c.button));
        app.input().release(c.key);
        runFrames(1);
        EXPECT_TRUE(Input::getButtonUp(c.button));

        // Held by touch and key together, it stays held until both let go.
        app.input().pressTouchButton(c.button);
        app.input().press(c.key);
        runFrames(1);
        app.input().releaseTouchButton(c.button);
        runFrames(1);
        EXPECT_TRUE(Input::getButton(c.button));
        app.input().release(c.key);
        runFrames(1);
        EXPECT_FALSE(Input::getButton(c.button));
    }
    app.input().pressMouse(1);
    runFrames(1);
    EXPECT_TRUE(Input::getButtonDown("Aim"));
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(VirtualButtons, TheStickAddsToTheKeysWithinOneAndAnUnknownTouchButtonIsReportedOnce) {
    app.input().press(Key::D);
    app.input().setTouchStick({0.5f, -3});
    runFrames(1);
    // D and the stick's 0.5 push the same way and must still read 1. No vertical key is held, so
    // the stick's -3 alone has to come back as -1.
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -1);
    // No frame runs before the check, so the report has to come from the press itself, and the
    // second press must add no line.
    app.input().pressTouchButton("Crouch");
    app.input().pressTouchButton("Crouch");
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Input: there is no button named \"Crouch\""});
}

}  // namespace
