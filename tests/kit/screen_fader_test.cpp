/*
 * Checks how a fader drives the colour of an image on the same object over game time. fade() takes
 * a colour, a length in seconds and a direction: 0 runs from clear to the colour and 1 runs back.
 * The first value is applied within the call, and alpha then changes evenly until the length is
 * over.
 */
#include "kit/screen_fader/screen_fader.h"

#include "tests/support/app_fixture.h"

using kit::ScreenFader;

namespace {

class ScreenFaderTest : public AppTest {
protected:
    engine::GameObject& overlayObject = make("fader");
    engine::Image& image = overlayObject.addComponent<engine::Image>();
    ScreenFader& fader = overlayObject.addComponent<ScreenFader>();
};

TEST_F(ScreenFaderTest, FadesTheOverlayFromClearToTheColourOverTheLength) {
    fader.fade(engine::Color{0.5f, 0, 0, 1}, 6, 0);
    EXPECT_FLOAT_EQ(image.color.a, 0);
    EXPECT_FLOAT_EQ(image.color.r, 0.5f);
    runSeconds(3);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-3);
    // The slight overrun past 6 s makes sure the end is reached; alpha must then be exactly 1 and
    // not beyond it.
    runSeconds(3.1f);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    EXPECT_FALSE(fader.fading());
}

TEST_F(ScreenFaderTest, FadesBackFromTheColourToClear) {
    fader.fade(engine::Color::black(), 2, 1);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    runSeconds(1.5f);
    // 1.5 of 2 s is three quarters of the way: 1 - 0.75 = 0.25.
    EXPECT_NEAR(image.color.a, 0.25f, 1e-3);
    runSeconds(1);
    EXPECT_FLOAT_EQ(image.color.a, 0);
}

TEST_F(ScreenFaderTest, DeactivatingItsObjectEndsTheFade) {
    fader.fade(engine::Color::black(), 6, 0);
    runSeconds(2.5f);
    float reached = image.color.a;
    overlayObject.setActive(false);
    EXPECT_FALSE(fader.fading());
    runSeconds(5);
    EXPECT_FLOAT_EQ(image.color.a, reached);
    overlayObject.setActive(true);
    runSeconds(1);
    EXPECT_FLOAT_EQ(image.color.a, reached);  // ended, not paused
}

TEST_F(ScreenFaderTest, AnUnknownDirectionIsAnErrorAndFadesToTheColour) {
    fader.fade(engine::Color::black(), 1, 7);
    // The error is reported once, and the fade then runs as direction 0 would.
    EXPECT_EQ(errorLines().size(), 1u);
    runSeconds(1.1f);
    EXPECT_FLOAT_EQ(image.color.a, 1);
}

}  // namespace
