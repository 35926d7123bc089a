#include "app/window/world_framebuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/window/window_session.h"
#include "engine/run/app.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/png_reader.h"
#include "tests/window/showcase_scene.h"
#include "tests/window/small_window.h"

namespace {

// The test scene (lit primitives under the sun's shadows, the sky, particles, widgets) drawn with
// the world at full resolution and at half: the half picture is the same one, a little softer, in
// the same place (not a corner of it, not upside down, not the window's background where the
// shadow map's pass left the world's picture).
TEST(WorldFramebuffer, TheWorldDrawnAtHalfResolutionShowsTheSamePictureOverTheWholeCanvas) {
    XvfbDisplay display;
    REQUIRE_XVFB(display);
    engine::App app;
    app.scenes().add("showcase", 50, [](engine::Scene& scene) { showcase::build(scene); });
    app.scenes().openNow("showcase");
    SmallWindow window;
    ASSERT_TRUE(window.open());
    window.frame(app);
    const Picture full = window.frame(app);
    window.session->renderScale().pin(0.5f);
    window.frame(app);
    const Picture half = window.frame(app);
    ASSERT_EQ(half.width, full.width);
    ASSERT_EQ(half.height, full.height);
    long long difference = 0;
    int farOff = 0;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            const Picture::Pixel a = full.at(x, y), b = half.at(x, y);
            const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            difference += d;
            if (d > 3 * 48) ++farOff;
        }
    const double pixels = static_cast<double>(full.width) * full.height;
    EXPECT_LT(static_cast<double>(difference) / pixels / 3, 6.0) << "the mean difference per channel";
    EXPECT_LT(farOff / pixels, 0.04) << "the share of pixels far off";
}

}  // namespace
