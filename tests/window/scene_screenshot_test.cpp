/*
 * Draws the showcase scene through a whole WindowSession and compares single pixels of the result
 * with the colours and light expected there. SetUp opens the scene in a fresh app; a test may then
 * change the global render settings, and shoot opens a window, runs the app, draws and reads the
 * pixels back. The window lives only for the length of one shot. Most positions are written for
 * 1280 x 720, where one canvas unit is one pixel; the last test uses a narrower window and
 * converts them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/window/ui_renderer.h"
#include "app/window/window_session.h"
#include "engine/run/app.h"
#include "engine/render/render_settings.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/png_reader.h"
#include "tests/window/showcase_scene.h"

namespace {

using commando::window::UiRenderer;
using commando::window::WindowSession;

// Opens a window on a fresh run of the showcase scene, runs a frame and reads what was drawn.
class SceneScreenshot : public ::testing::Test {
protected:
    Picture shoot(int width = 1280, int height = 720) {
        std::string whyNot;
        auto session = WindowSession::open(width, height, false, whyNot);
        // The failure is recorded here and an empty picture of width 0 returned. Tests check the
        // width with a fatal assertion before reading pixels, since Picture::at does not check its
        // index.
        if (!session) {
            ADD_FAILURE() << "no window under Xvfb: " << whyNot;
            return {};
        }
        // The app runs before the drawing, so the picture shows a scene that has already been
        // updated.
        app.runFrames(2);
        session->pumpEvents(app);
        session->draw(app, 1.0f / 60.0f);
        Picture picture;
        picture.rgba = session->readPixels(picture.width, picture.height);
        return picture;
    }
    void SetUp() override {
        app.scenes().add("showcase", 50, [](engine::Scene& scene) { showcase::build(scene); });
        app.scenes().openNow("showcase");
    }
    // Compares red, green and blue only; the alpha of `c` plays no part. The tolerance is in steps
    // of 0 to 255 for each channel.
    static bool near(const Picture& shot, int x, int y, engine::Color c, int tolerance = 4) {
        return shot.near(x, y, c.r, c.g, c.b, tolerance);
    }
    static bool reddish(Picture::Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }

    XvfbDisplay display;
    engine::App app;
};

TEST_F(SceneScreenshot, EveryKindOfWidgetHoldsItsRectangleAndColours) {
    REQUIRE_XVFB(display);
    Picture shot = shoot();
    ASSERT_EQ(shot.width, 1280);

    EXPECT_TRUE(near(shot, 80, 50, showcase::red)) << "image";
    EXPECT_TRUE(near(shot, 21, 50, showcase::red)) << "image, left edge inside";
    EXPECT_FALSE(near(shot, 141, 50, showcase::red)) << "image, right edge outside";

    // The samples at 68 and 72 close in on the end of the fill from both sides. The wide tolerance
    // on the second makes the check stricter, since even a similar green there fails.
    EXPECT_TRUE(near(shot, 25, 120, showcase::green)) << "a quarter filled bar";
    EXPECT_TRUE(near(shot, 68, 120, showcase::green));
    EXPECT_FALSE(near(shot, 72, 120, showcase::green, 40)) << "beyond the fill amount";

    EXPECT_TRUE(near(shot, 40, 180, UiRenderer::toggleOn)) << "toggle on";
    EXPECT_TRUE(near(shot, 100, 180, UiRenderer::toggleOff)) << "toggle off";
    EXPECT_TRUE(near(shot, 21, 180, UiRenderer::toggleFrame)) << "toggle frame";
    EXPECT_TRUE(near(shot, 160, 180, UiRenderer::toggleOn)) << "the mark over a toggle's own picture";
    EXPECT_TRUE(near(shot, 141, 180, {0.1f, 0.1f, 0.4f, 1})) << "the toggle's picture around the mark";
    EXPECT_TRUE(near(shot, 220, 180, {0.1f, 0.1f, 0.4f, 1})) << "a pictured toggle that is off shows only its picture";

    // The slider's value 0.75: filled track up to x = 170, the handle there, bare track beyond.
    EXPECT_TRUE(near(shot, 60, 235, UiRenderer::sliderFill));
    EXPECT_TRUE(near(shot, 210, 235, UiRenderer::sliderTrack));
    EXPECT_TRUE(near(shot, 170, 224, UiRenderer::sliderHandle));

    EXPECT_TRUE(near(shot, 30, 280, UiRenderer::buttonFace)) << "button face";
    EXPECT_TRUE(near(shot, 20, 295, UiRenderer::buttonEdge)) << "button edge";
    // Counts dark pixels in a field of 40 x 30 on the button's face instead of comparing shapes,
    // so the check does not depend on the exact outline of the letters.
    int letters = 0;
    for (int y = 280; y < 310; ++y)
        for (int x = 80; x < 120; ++x) letters += shot.at(x, y).r < 80 ? 1 : 0;
    EXPECT_GT(letters, 30) << "the label \"Play\" in black";

    EXPECT_TRUE(near(shot, 1100, 550, {0.5f, 0.5f, 0.5f, 1}, 3)) << "white at half alpha over black";

    EXPECT_TRUE(near(shot, 1000, 150, showcase::yellow)) << "content inside its scroll view";
    EXPECT_FALSE(near(shot, 1000, 70, showcase::yellow, 30)) << "content above the view is clipped";
    EXPECT_FALSE(near(shot, 1000, 250, showcase::yellow, 30)) << "content below the view is clipped";
}

TEST_F(SceneScreenshot, TheCameraShowsTheLitCrateUnderTheSkyGradient) {
    REQUIRE_XVFB(display);
    Picture shot = shoot();
    ASSERT_EQ(shot.width, 1280);
    EXPECT_TRUE(reddish(shot.at(640, 380))) << "the red crate in the middle";
    // Sky and ground are compared by which channel leads, not by exact colours, which depend on
    // the lighting and the gradient.
    Picture::Pixel top = shot.at(640, 3);
    EXPECT_GT(top.b, top.r + 40) << "the sky is blue at the top";
    Picture::Pixel bottom = shot.at(640, 716);
    EXPECT_GT(bottom.g, bottom.b) << "the green ground below";
    // The white ball (at the left of the crate) is bright where it faces the sun, up left, and dark
    // where it faces away.
    Picture::Pixel lit = shot.at(405, 340), away = shot.at(455, 405);
    EXPECT_GT(lit.r, away.r + 80) << "lit " << lit.r << ", turned away " << away.r;
}

// Linear fog uses start and end, the two exponential modes use density; values a mode does not
// need are 0. PrintTo makes GoogleTest show the name instead of the raw bytes.
struct FogCase {
    const char* name;
    engine::FogMode mode;
    float density, start, end;
    bool hidesTheCrate;
    friend void PrintTo(const FogCase& fog, std::ostream* out) { *out << fog.name; }
};

class FogScreenshot : public SceneScreenshot, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogScreenshot, FogTurnsFarObjectsIntoTheFogColour) {
    REQUIRE_XVFB(display);
    const FogCase& fog = GetParam();
    // The settings are changed after SetUp has opened the scene and before shoot draws it.
    engine::RenderSettings& look = engine::RenderSettings::current();
    look.fog = true;
    look.fogMode = fog.mode;
    look.fogColor = {0.7f, 0.7f, 0.7f, 1};
    look.fogDensity = fog.density;
    look.fogStartDistance = fog.start;
    look.fogEndDistance = fog.end;
    Picture shot = shoot();
    ASSERT_EQ(shot.width, 1280);
    Picture::Pixel crate = shot.at(640, 380);
    // With the crate at 7 units, linear fog ending at 3 is complete and fog starting at 50 has not
    // begun. By the usual formulas density 2 leaves exp(-14) of the crate's colour, practically
    // nothing, and squared fog of density 0.001 leaves exp(-0.000049), practically all.
    if (fog.hidesTheCrate)
        EXPECT_TRUE(shot.near(640, 380, 0.7f, 0.7f, 0.7f, 6)) << crate.r << "," << crate.g << "," << crate.b;
    else
        EXPECT_TRUE(reddish(crate)) << crate.r << "," << crate.g << "," << crate.b;
}

// The crate's front face is about 7 units from the camera.
INSTANTIATE_TEST_SUITE_P(Modes, FogScreenshot,
                         ::testing::Values(FogCase{"linear_ending_before", engine::FogMode::Linear, 0, 0, 3, true},
                                           FogCase{"linear_starting_behind", engine::FogMode::Linear, 0, 50, 100, false},
                                           FogCase{"exponential_thick", engine::FogMode::Exponential, 2, 0, 0, true},
                                           FogCase{"exponential_none", engine::FogMode::Exponential, 0, 0, 0, false},
                                           FogCase{"squared_thick", engine::FogMode::ExponentialSquared, 1, 0, 0, true},
                                           FogCase{"squared_thin", engine::FogMode::ExponentialSquared, 0.001f, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneScreenshot, ANarrowWindowKeepsTheCanvasAspectWithBars) {
    REQUIRE_XVFB(display);
    Picture shot = shoot(1000, 720);
    ASSERT_EQ(shot.width, 1000);
    // Scale 1000 / 1280: the canvas is 562.5 high, 78.75 below the top.
    EXPECT_TRUE(shot.near(500, 40, 0, 0, 0, 1)) << "bar above";
    // The canvas ends at 78.75 + 562.5 = 641.25, so row 690 lies in the lower bar.
    EXPECT_TRUE(shot.near(500, 690, 0, 0, 0, 1)) << "bar below";
    // 80 * 0.78125 = 62.5 across and 78.75 + 50 * 0.78125 = 117.8 down; the sample at (60, 117) is
    // just beside that point.
    EXPECT_TRUE(near(shot, 60, 78 + 39, showcase::red)) << "the red image at (80, 50) on the canvas";
    EXPECT_FALSE(near(shot, 60, 78 + 70, showcase::red, 40)) << "below it";
}

}  // namespace
