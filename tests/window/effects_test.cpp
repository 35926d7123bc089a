#include "app/window/effects_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/window/gl_program.h"
#include "app/window/hud_overlay.h"
#include "app/window/png_file.h"
#include "app/window/window_session.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/run/app.h"
#include "kit/shooter/visual_events.h"
#include "scenes/build_scenes.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/png_reader.h"
#include "tests/window/small_window.h"
#include "tests/window/showcase_scene.h"

namespace {

using commando::window::EffectsRenderer;

// A camera at the origin looking along +z at a grey wall 10 m away; effects are put into the run's
// record by hand and the frame is read back.
class Effects : public ::testing::Test {
protected:
    static constexpr int width = SmallWindow::width, height = SmallWindow::height;

    void SetUp() override {
        app.scenes().add("wall", 50, [](engine::Scene& scene) {
            engine::GameObject& eye = scene.createObject("eye");
            eye.setTag("MainCamera");
            eye.addComponent<engine::Camera>().fieldOfView = 60;
            engine::GameObject& sun = scene.createObject("sun");
            sun.transform().setRotation(engine::Quaternion::euler(30, 20, 0));
            sun.addComponent<engine::Light>().type = engine::LightType::Directional;
            showcase::primitive(scene, "wall", engine::MeshRenderer::Shape::Box, {0, 0, 10}, {60, 40, 1}, {0.3f, 0.3f, 0.3f, 1});
        });
        app.scenes().openNow("wall");
        commando::addBuildTemplates(app.configuration());  // the game's effect templates
        app.runFrames(1);
    }

    bool open() { return window.open(); }
    Picture frame() { return window.frame(app); }

    struct Mean {
        float r = 0, g = 0, b = 0;
        float brightness() const { return (r + g + b) / 3; }
    };
    static Mean mean(const Picture& p, int cx, int cy, int half) {
        Mean m;
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                Picture::Pixel px = p.at(x, y);
                m.r += static_cast<float>(px.r), m.g += static_cast<float>(px.g), m.b += static_cast<float>(px.b);
                ++n;
            }
        m.r /= static_cast<float>(n), m.g /= static_cast<float>(n), m.b /= static_cast<float>(n);
        return m;
    }

    kit::VisualEvents& record() { return app.service<kit::VisualEvents>(); }

    XvfbDisplay display;
    engine::App app;
    SmallWindow window;
};

// The effects' and the HUD overlay's shaders are each one source for the desktop and for the
// browser's GLSL ES 3.00.
TEST_F(Effects, TheShadersCompileAsDesktopGlslAndAsGlslEs) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(open());
    struct Pair {
        const char* name;
        const char *vertex, *fragment;
    };
    const std::vector<Pair> pairs{{"effects", EffectsRenderer::vertexBody(), EffectsRenderer::fragmentBody()},
                                  {"overlay", commando::window::HudOverlay::vertexBody(), commando::window::HudOverlay::fragmentBody()}};
    for (const Pair& pair : pairs)
        for (bool es : {false, true}) {
            const auto dialect = es ? commando::window::ShaderDialect::Es : commando::window::ShaderDialect::Desktop;
            EXPECT_NO_THROW(commando::window::GlProgram(pair.vertex, pair.fragment, dialect)) << pair.name << (es ? " ES" : " desktop");
        }
}

// A shot of the player's gun flashes at its muzzle, low and right of the middle where the gun is
// held; a moment later the flash is gone and the picture is as before.
TEST_F(Effects, AShotsMuzzleFlashBrightensTheFrameNearTheGunAndGoes) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(open());
    // 1 m ahead, 0.25 m right and down: at 60 degrees up and down and 16:9, the pixel below.
    const int gunX = width / 2 + static_cast<int>(0.25f / (0.57735f * 16.0f / 9.0f) * width / 2);
    const int gunY = height / 2 + static_cast<int>(0.25f / 0.57735f * height / 2);
    const Picture before = frame();
    record().shot({0.25f, -0.25f, 1}, {0, 0, 9.5f}, 20, true);
    const Picture flash = frame();
    EXPECT_GT(mean(flash, gunX, gunY, 6).brightness(), mean(before, gunX, gunY, 6).brightness() + 60);
    EXPECT_LT(std::abs(mean(flash, 40, 40, 10).brightness() - mean(before, 40, 40, 10).brightness()), 2)
        << "far from the gun the frame is as it was";
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_LT(std::abs(mean(frame(), gunX, gunY, 6).brightness() - mean(before, gunX, gunY, 6).brightness()), 2);
}

// A bullet's impact on the wall in the middle of the view looks like what it struck, by the effect
// template the kit copies there: sparks shine yellow, dust is a dull brown, blood is red.
TEST_F(Effects, ImpactsLookLikeTheSurfaceTheyStruck) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(open());
    struct Case {
        const char* name;
        kit::ImpactSurface surface;
    };
    const std::vector<Case> cases{{"sparks", kit::ImpactSurface::Sparks},
                                  {"dust", kit::ImpactSurface::Dust},
                                  {"blood", kit::ImpactSurface::Blood}};
    const Mean wall = mean(frame(), width / 2, height / 2, 2);
    for (const Case& c : cases) {
        ASSERT_NE(kit::playEffect(kit::impactEffectTemplate(c.surface), {0, 0, 9.45f}, {0, 0, -1}), nullptr) << c.name;
        const Picture shot = frame();
        const Mean hit = mean(shot, width / 2, height / 2, 2);
        if (const char* keep = std::getenv("COMMANDO_KEEP_PICTURES")) commando::window::writePng(std::string(keep) + "/" + c.name + ".png", shot.width, shot.height, shot.rgba);
        if (c.surface == kit::ImpactSurface::Sparks) {
            EXPECT_GT(hit.brightness(), wall.brightness() + 50) << c.name;
            EXPECT_GT(hit.r, hit.b + 40) << c.name;
        } else if (c.surface == kit::ImpactSurface::Dust) {
            EXPECT_GT(hit.r, wall.r + 20) << c.name;
            EXPECT_GT(hit.r, hit.b + 20) << c.name;
            EXPECT_LT(hit.brightness(), 200) << c.name;
        } else {
            EXPECT_GT(hit.r, hit.g + 50) << c.name;
            EXPECT_GT(hit.r, hit.b + 50) << c.name;
        }
        for (int i = 0; i < 150; ++i) app.runFrames(1), window.session->draw(app, 1.0f / 60.0f);  // the effect dies down
    }
}

// A grenade's explosion (a copy of its effect template) fills much of the view with fire; a few
// seconds later it and its smoke are gone; one first seen a second after it went off (a stalled
// frame) shows only what is left of it, its fire burnt out.
TEST_F(Effects, AnExplosionFlaresAndClearsAndAStaleOneIsLetGo) {
    REQUIRE_XVFB(display);
    ASSERT_TRUE(open());
    const Picture before = frame();
    const char* explosion = "Grenade Explosion";
    ASSERT_NE(kit::playEffect(explosion, {0, -1, 7}, engine::Vector3::up()), nullptr);
    const Picture boom = frame();
    if (const char* keep = std::getenv("COMMANDO_KEEP_PICTURES")) commando::window::writePng(std::string(keep) + "/explosion.png", boom.width, boom.height, boom.rgba);
    auto fire = [](const Picture& p) {
        int bright = 0;
        for (int y = 0; y < height; y += 4)
            for (int x = 0; x < width; x += 4) bright += p.at(x, y).r > 200 && p.at(x, y).g > 100 ? 1 : 0;
        return bright;
    };
    EXPECT_GT(fire(boom), (width / 4) * (height / 4) / 40) << "fire over a fortieth of the view at once";
    for (int i = 0; i < 200; ++i) app.runFrames(1), window.session->draw(app, 1.0f / 60.0f);
    EXPECT_LT(std::abs(mean(frame(), width / 2, height / 2, 20).brightness() - mean(before, width / 2, height / 2, 20).brightness()), 2);

    ASSERT_NE(kit::playEffect(explosion, {0, -1, 7}, engine::Vector3::up()), nullptr);
    app.runFrames(60);  // a second passes before the window draws again
    EXPECT_LT(fire(frame()), (width / 4) * (height / 4) / 400) << "the fire burnt out while the window looked away";
}

}  // namespace
