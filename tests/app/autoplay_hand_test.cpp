// The bot's hands and eyes: a tap reaches the widget under it and nothing hidden or covered, the touch
// controls move the player's input, and a drag towards a target brings it under the cross-hair.
#include <gtest/gtest.h>

#include "app/autoplay/bot_hand.h"
#include "app/autoplay/combat.h"
#include "app/autoplay/screen_reader.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/touch_controls/touch_controls.h"
#include "tests/support/app_fixture.h"

namespace {

using commando::autoplay::BotHand;
using commando::autoplay::Combat;
using commando::autoplay::ScreenReader;

class AutoplayHandTest : public AppTest {
protected:
    // The caption, if there is one, is a Text on a child object with the button's own rectangle.
    // Without it the button has no words to be found by, which is enough for tests that tap by
    // position.
    engine::Button& button(const std::string& name, engine::Rect rect, int& clicks, const std::string& caption = "") {
        engine::GameObject& object = make(name);
        auto& b = object.addComponent<engine::Button>();
        b.rect = rect;
        // The counter is captured by reference, so the caller's variable must still exist whenever
        // the button is clicked.
        b.onClick.addListener([&clicks] { ++clicks; });
        if (!caption.empty()) {
            auto& label = make(name + " Label", &object).addComponent<engine::Text>();
            label.rect = rect;
            label.text = caption;
        }
        return b;
    }

    BotHand hand{app};
    ScreenReader screen{app};
};

TEST_F(AutoplayHandTest, ATapClicksTheButtonAtThatRectangleOnly) {
    int left = 0, right = 0;
    button("Left", {100, 100, 200, 80}, left);
    button("Right", {400, 100, 200, 80}, right);

    EXPECT_TRUE(hand.tap({150, 120}));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    // The right and bottom edges are outside the rectangle.
    EXPECT_FALSE(hand.tap({300, 120}));
    EXPECT_FALSE(hand.tap({150, 180}));
    EXPECT_EQ(left, 1);
    // Right spans x 400 to 600 and y 100 to 180, so this is the last whole-number point inside it.
    EXPECT_TRUE(hand.tap({599, 179}));
    EXPECT_EQ(right, 1);
    // The tap went through the pointer and the left button.
    EXPECT_EQ(app.input().pointer().x, 599);
}

TEST_F(AutoplayHandTest, AHiddenOrCoveredButtonIsNeitherClickedNorSeen) {
    int hidden = 0, covered = 0;
    engine::Button& off = button("Hidden", {100, 100, 200, 80}, hidden, "PLAY");
    off.gameObject().setActive(false);
    button("Covered", {400, 100, 200, 80}, covered, "BUY");
    // The panel spans x 380 to 680 and y 80 to 280 and so encloses the whole "Covered" button. It
    // has no click handler; the image alone has to stop the tap.
    make("Panel").addComponent<engine::Image>().rect = {380, 80, 300, 200};
    runFrames(1);

    EXPECT_FALSE(screen.button("PLAY"));
    EXPECT_FALSE(screen.button("BUY"));
    EXPECT_FALSE(hand.tap({150, 120}));
    EXPECT_FALSE(hand.tap({450, 120}));
    EXPECT_EQ(hidden + covered, 0);

    // The same button is found once it is active, so being hidden was the reason it was missed. No
    // frame runs in between, so the reader has to see the change at once.
    off.gameObject().setActive(true);
    // The caption is "PLAY", so the search has to ignore case. The name that comes back is the
    // object's, not the caption.
    std::optional<commando::autoplay::SeenButton> play = screen.button("play");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->name, "Hidden");
    // The middle is worked out from the rectangle: 100 + 200 / 2 = 200 across and 100 + 80 / 2 =
    // 140 down.
    EXPECT_EQ(play->middle.x, 200);
    EXPECT_EQ(play->middle.y, 140);
    EXPECT_TRUE(hand.tap(play->middle));
    EXPECT_EQ(hidden, 1);
}

TEST_F(AutoplayHandTest, TheFingersOnTheTouchControlsMoveThePlayersInput) {
    make("Controls").addComponent<kit::TouchControls>();
    runFrames(1);
    engine::Input& input = app.input();

    hand.pushStick({0, 1});
    hand.holdButton("Fire", true);
    runFrames(1);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);
    EXPECT_TRUE(input.buttonHeld("Fire"));

    // A drag to the right and upwards turns the view right and up.
    hand.dragLook({50, -20});
    // Screen y grows downwards, so the drag of -20 has to come out as a positive "Mouse Y". Only
    // the signs are checked, which leaves the look sensitivity free to change.
    runFrames(1);
    EXPECT_GT(input.axis("Mouse X"), 0);
    EXPECT_GT(input.axis("Mouse Y"), 0);

    // The stick and "Fire" have been held since the first gesture, so this one call has to release
    // both.
    hand.liftFingers();
    runFrames(1);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0);
    EXPECT_FALSE(input.buttonHeld("Fire"));
}

// The eyes are at height 1 and every point is measured from there. {2, 1, 2} lies as far right as
// ahead, which gives 45 degrees; {0, -1, 2} lies 2 below and 2 ahead, which gives 45 down.
TEST_F(AutoplayHandTest, TheTurnToAPointIsReadFromTheViewOfTheMainCamera) {
    engine::GameObject& eyes = make("Eyes");
    eyes.setTag("MainCamera");
    eyes.addComponent<engine::Camera>();
    eyes.transform().setPosition({0, 1, 0});
    struct Case {
        engine::Vector3 point;
        float right, down;
    };
    const Case cases[] = {
        {{0, 1, 5}, 0, 0},       // straight ahead
        {{2, 1, 2}, 45, 0},      // right and level
        {{-2, 1, 2}, -45, 0},    // left
        {{0, -1, 2}, 0, 45},     // below
        {{0, 1, -3}, 180, 0},    // behind: the long way round is the same either side
    };
    for (const Case& c : cases) {
        std::optional<engine::Vector2> turn = screen.turnTo(c.point);
        ASSERT_TRUE(turn);
        EXPECT_NEAR(std::abs(turn->x), std::abs(c.right), 0.01f) << c.point.x << "," << c.point.z;
        // Everywhere but straight behind the sign counts too. The line above compares sizes only
        // and would accept a left turn reported as a right one.
        if (c.right != 180) {
            EXPECT_NEAR(turn->x, c.right, 0.01f);
        }
        EXPECT_NEAR(turn->y, c.down, 0.01f) << c.point.y;
    }
}

TEST(AutoplayReadingTest, NumbersAreReadOffShownTexts) {
    EXPECT_EQ(commando::autoplay::numberIn("1,250"), 1250);
    EXPECT_EQ(commando::autoplay::numberIn(" 300 "), 300);
    // Reading stops at the slash, so a progress text gives its first number, whereas the comma in
    // "1,250" is passed over.
    EXPECT_EQ(commando::autoplay::numberIn("3/8"), 3);
    // Eleven digits do not fit in an int, and the result is held at the largest 32-bit value
    // instead of wrapping.
    EXPECT_EQ(commando::autoplay::numberIn("99999999999"), 2147483647);
    EXPECT_FALSE(commando::autoplay::numberIn("AMMO"));
}

}  // namespace
