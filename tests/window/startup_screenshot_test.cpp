/*
 * Checks the start-up picture in the real window against the state that a separate run holds. The
 * test plays the scene through playInWindow until it writes a PNG, then runs the same scene for
 * the same number of frames without a window and reads which toggles are on and the button's
 * alpha. From that state it works out the colours expected at chosen pixels. Both runs must open
 * the same scene and use the same frame count, or the expected colours belong to another moment.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/window/play_window.h"
#include "app/window/scene_renderer.h"
#include "app/window/ui_renderer.h"
#include "app/window/window_session.h"
#include "engine/run/app.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "frontend/loading_screen.h"
#include "scenes/build_scenes.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/png_reader.h"

namespace {

using commando::window::UiRenderer;

// What the start-up scene holds after this many frames, from a headless run of the same frames.
struct StartupState {
    // In the order of loadingToggle; the test turns an index here into a screen position, so the
    // order matters.
    std::vector<bool> lit;
    float highlight = 0;
};

StartupState headlessState(int frames) {
    engine::App app;
    commando::addBuildScenes(app.scenes(), app.configuration());
    app.scenes().openNow("loading demo");
    app.runFrames(frames);
    StartupState state;
    for (auto& segment : app.world().findObjectOfType<commando::LoadingScript>()->loadingToggle) state.lit.push_back(segment->isOn());
    state.highlight = app.world().find("PlayButton")->getComponent<engine::CanvasGroup>()->alpha;
    return state;
}

TEST(StartupScreenshot, TheLoadingScreenShowsTheBarAndThePulsingButtonAsTheEngineHoldsThem) {
    XvfbDisplay display;
    REQUIRE_XVFB(display);
    TemporaryFolder folder;
    constexpr int frames = 75;
    commando::WindowOptions options;
    std::ostringstream out;
    options.out = &out;
    options.captureAfterFrames = frames;
    options.capturePath = folder.path() / "startup.png";
    {
        // The loading demo is not the build's first scene: it is opened by name.
        engine::App app;
        commando::addBuildScenes(app.scenes(), app.configuration());
        app.scenes().openNow("loading demo");
        std::string whyNot;
        auto session = commando::window::WindowSession::open(1280, 720, false, whyNot);
        ASSERT_TRUE(session) << whyNot;
        ASSERT_EQ(commando::playInWindow(*session, app, options), 0) << out.str();
    }

    // The block above has already destroyed the windowed app and its session, so the headless run
    // below starts with its own App.
    Picture shot = Picture::read(options.capturePath);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    StartupState state = headlessState(frames);
    ASSERT_EQ(state.lit.size(), 40u);
    int lit = 0;
    for (std::size_t i = 0; i < state.lit.size(); ++i) {
        // The segments sit at x = 40 + 30 i, y = 600, 26 x 20.
        int x = 40 + 30 * static_cast<int>(i) + 13, y = 610;
        // The first pixel is the middle of the segment, the second is one pixel inside its left
        // edge: segment 2 spans x 100 to 126 and is sampled at 113 and 101.
        engine::Color want = state.lit[i] ? UiRenderer::toggleOn : UiRenderer::toggleOff;
        EXPECT_TRUE(shot.near(x, y, want.r, want.g, want.b)) << "segment " << i << (state.lit[i] ? " lit" : " dark");
        EXPECT_TRUE(shot.near(40 + 30 * static_cast<int>(i) + 1, y, UiRenderer::toggleFrame.r, UiRenderer::toggleFrame.g,
                              UiRenderer::toggleFrame.b))
            << "segment " << i << " frame";
        lit += state.lit[i] ? 1 : 0;
    }
    // A bar all dark or all lit would leave one of the two colours untested.
    EXPECT_GT(lit, 0) << "after 75 frames some segments are lit";
    EXPECT_LT(lit, 40);

    // No camera: the canvas shows grey, and the white play button over it at the group's alpha.
    float grey = commando::window::SceneRenderer::emptyGrey;
    EXPECT_TRUE(shot.near(5, 5, grey, grey, grey));
    // White blended over the grey: alpha 0 leaves the grey, alpha 1 gives 1.
    float face = grey + (1 - grey) * state.highlight;
    EXPECT_TRUE(shot.near(640, 340, face, face, face, 5)) << "highlight " << state.highlight;
    EXPECT_TRUE(shot.near(539, 340, grey, grey, grey)) << "left of the button";

    // "Loading..." in black in its rectangle (40, 540, 400 x 40).
    int dark = 0;
    for (int y = 540; y < 580; ++y)
        for (int x = 40; x < 440; ++x) dark += shot.at(x, y).r < 60 ? 1 : 0;
    EXPECT_GT(dark, 100) << "the title's letters";
}

}  // namespace
