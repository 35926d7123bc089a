#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/window/window_session.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/run/app.h"
#include "engine/ui/image.h"
#include "scenes/build_scenes.h"
#include "tests/support/processes.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/png_reader.h"

namespace {

// Distinct colours (in steps of 8 per channel) on a grid of samples over the rectangle.
int coloursIn(const Picture& shot, int left, int top, int right, int bottom) {
    std::set<std::tuple<int, int, int>> seen;
    for (int y = top; y < bottom; y += 6)
        for (int x = left; x < right; x += 6) {
            Picture::Pixel p = shot.at(x, y);
            seen.insert({p.r / 8, p.g / 8, p.b / 8});
        }
    return static_cast<int>(seen.size());
}

// Mean brightness (0 to 255) of the rectangle.
float brightness(const Picture& shot, int left, int top, int right, int bottom) {
    double sum = 0;
    int n = 0;
    for (int y = top; y < bottom; y += 4)
        for (int x = left; x < right; x += 4) {
            Picture::Pixel p = shot.at(x, y);
            sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
            ++n;
        }
    return n ? static_cast<float>(sum / n) : 0;
}

// The widget's rectangle and colour as the scene file gives them (the object may be off there).
const engine::Image* widgetNamed(engine::App& app, const std::string& name) {
    for (const auto& object : app.world().objects())
        if (object->name() == name)
            if (const engine::Image* image = object->getComponent<engine::Image>()) return image;
    return nullptr;
}

// Whether the widget is drawn: the mean colour inside its rectangle stands apart from that of the
// band just outside it (the widgets are see-through, so their own colour is not what shows).
::testing::AssertionResult standsOut(const Picture& shot, const engine::Image& image) {
    const engine::Rect& r = image.rect;
    auto mean = [&shot](int left, int top, int right, int bottom) {
        left = std::max(left, 0), top = std::max(top, 0), right = std::min(right, shot.width), bottom = std::min(bottom, shot.height);
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2) {
                const Picture::Pixel p = shot.at(x, y);
                sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, ++n;
            }
        return std::tuple{sum[0] / std::max(n, 1), sum[1] / std::max(n, 1), sum[2] / std::max(n, 1)};
    };
    const int left = static_cast<int>(r.x), top = static_cast<int>(r.y);
    const int right = static_cast<int>(r.x + r.width), bottom = static_cast<int>(r.y + r.height);
    const auto [ir, ig, ib] = mean(left + 4, top + 4, right - 4, bottom - 4);
    // The band below the widget, or above it at the foot of the screen.
    const auto [or_, og, ob] = bottom + 12 <= shot.height ? mean(left, bottom + 4, right, bottom + 12) : mean(left, top - 12, right, top - 4);
    const double apart = std::abs(ir - or_) + std::abs(ig - og) + std::abs(ib - ob);
    if (apart > 20) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << image.gameObject().name() << " does not stand out (" << apart << ")";
}

// `commando shots` once under Xvfb for the whole suite: it takes a while on the software renderer.
class ShotsPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display = new XvfbDisplay();
        folder = new TemporaryFolder();
        if (!display->ready()) return;
        CommandoProcess shots({"shots", (folder->path() / "book").string()}, folder->path(), 1);
        outcome = new CommandoProcess::Outcome(shots.finish());
        std::istringstream lines(outcome->out);
        for (std::string line; std::getline(lines, line);) {
            const std::filesystem::path file(line);
            // "NN-name.png" by name.
            pictures[file.stem().string().substr(3)] = Picture::read(file);
        }
    }
    static void TearDownTestSuite() {
        delete outcome;
        delete folder;
        delete display;
        pictures.clear();
    }
    const Picture& picture(const std::string& name) {
        static const Picture none;
        auto found = pictures.find(name);
        if (found == pictures.end()) {
            ADD_FAILURE() << "no picture " << name;
            return none;
        }
        return found->second;
    }
    // The scene of the build with its widgets' rectangles, for the HUD's places.
    void openScene(const char* name) {
        commando::addBuildScenes(app.scenes(), app.configuration());
        app.settings().setInt("tutorial", 1);
        app.scenes().openNow(name);
    }

    static XvfbDisplay* display;
    static TemporaryFolder* folder;
    static CommandoProcess::Outcome* outcome;
    static std::map<std::string, Picture> pictures;
    engine::App app;
};

XvfbDisplay* ShotsPictures::display = nullptr;
TemporaryFolder* ShotsPictures::folder = nullptr;
CommandoProcess::Outcome* ShotsPictures::outcome = nullptr;
std::map<std::string, Picture> ShotsPictures::pictures;

TEST_F(ShotsPictures, EveryScreenIsAPictureOfManyColours) {
    REQUIRE_XVFB(*display);
    ASSERT_NE(outcome, nullptr);
    ASSERT_EQ(outcome->status, 0) << outcome->err;
    std::vector<std::string> expected = {"start-up", "daily-reward", "main-menu", "gun-store"};
    for (int card = 1; card <= 8; ++card) expected.push_back("mission-card-" + std::to_string(card));
    for (int mission = 1; mission <= 8; ++mission) expected.push_back("mission-" + std::to_string(mission) + "-start");
    for (const char* name : {"fight", "mission-failed", "night-mission", "night-watch-tower", "mission-complete"})
        expected.push_back(name);
    std::vector<std::string> taken;
    for (const auto& [name, shot] : pictures) taken.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(taken, expected);
    for (const auto& [name, shot] : pictures) {
        ASSERT_EQ(shot.width, 1280) << name;
        ASSERT_EQ(shot.height, 720) << name;
        // A blank or flat screen has a handful of colours; a drawn one many.
        EXPECT_GT(coloursIn(shot, 0, 0, 1280, 720), 12) << name << " looks blank";
    }
}

TEST_F(ShotsPictures, TheMissionsInPlayShowTheirHudAndThePanelsTheirFrames) {
    REQUIRE_XVFB(*display);
    openScene("hut testing");
    for (const char* name : {"fight", "night-mission"}) {
        const Picture& shot = picture(name);
        ASSERT_EQ(shot.width, 1280) << name;
        for (const char* widget : {"Pause Button", "Enemy Count"}) {
            const engine::Image* image = widgetNamed(app, widget);
            ASSERT_NE(image, nullptr) << widget;
            EXPECT_TRUE(standsOut(shot, *image)) << name;
        }
        // The 3D scene in the middle, around the cross-hair: crates and guards.
        EXPECT_GT(coloursIn(shot, 320, 160, 960, 560), 8) << name;
    }
    const engine::Image* failed = widgetNamed(app, "Level Failed Panel");
    ASSERT_NE(failed, nullptr);
    ASSERT_EQ(picture("mission-failed").width, 1280);
    ASSERT_EQ(picture("mission-complete").width, 1280);
    EXPECT_TRUE(standsOut(picture("mission-failed"), *failed));
    const engine::Image* complete = widgetNamed(app, "Level Complete Panel");
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(standsOut(picture("mission-complete"), *complete));
}

TEST_F(ShotsPictures, AMissionAtNightIsDarkerThanByDay) {
    REQUIRE_XVFB(*display);
    const Picture& day = picture("mission-1-start");   // the jungle by day
    const Picture& night = picture("mission-2-start"); // the jungle by night
    const Picture& tower = picture("mission-8-start"); // the watch tower's night
    const Picture& dusk = picture("mission-6-start");  // the desert at dusk
    ASSERT_TRUE(day.width && night.width && tower.width && dusk.width);
    const float lit = brightness(day, 0, 0, 1280, 720);
    EXPECT_LT(brightness(night, 0, 0, 1280, 720), 0.6f * lit);
    EXPECT_LT(brightness(night, 0, 0, 1280, 720), brightness(dusk, 0, 0, 1280, 720));
    // The watch tower's fog is a light sea green: its night is darker than the day, if less so.
    EXPECT_LT(brightness(tower, 0, 0, 1280, 720), 0.85f * lit);
}

TEST(ShotsWithoutADisplay, SayItInOneLineAndExit1) {
    TemporaryFolder folder;
    const char* display = getenv("DISPLAY");
    const std::string kept = display ? display : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    CommandoProcess shots({"shots", (folder.path() / "book").string()}, folder.path(), 1);
    CommandoProcess::Outcome outcome = shots.finish();
    unsetenv("SDL_VIDEODRIVER");
    if (display) setenv("DISPLAY", kept.c_str(), 1);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("commando shots: no window can be opened", 0), 0u) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "book"));
}

// A quad under a texture: its pixels vary with the texture, where an untextured one is one colour.
// It needs the window's textures and the ground texture of the assets; until both are in the build
// it is skipped.
TEST(TexturedQuad, ItsPixelsVary) {
    const std::filesystem::path texture = std::filesystem::path(COMMANDO_SOURCE_DIR) / "assets/textures/jungle_ground.png";
    if (!std::filesystem::exists(texture)) GTEST_SKIP() << "no " << texture.string() << " yet";
    XvfbDisplay display;
    REQUIRE_XVFB(display);
    engine::App app;
    app.scenes().add("quad", 60, [](engine::Scene& scene) {
        engine::RenderSettings::current() = engine::RenderSettings{};
        engine::GameObject& eye = scene.createObject("Main Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 3, 0});
        eye.transform().lookAt({0, 0, 0.01f});
        eye.addComponent<engine::Camera>().farClipPlane = 50;
        engine::GameObject& sun = scene.createObject("Sun");
        sun.transform().setEulerAngles({90, 0, 0});
        sun.addComponent<engine::Light>().type = engine::LightType::Directional;
        engine::GameObject& quad = scene.createObject("Quad");
        auto& renderer = quad.addComponent<engine::MeshRenderer>();
        renderer.shape = engine::MeshRenderer::Shape::Plane;
        renderer.size = {8, 1, 8};
        renderer.material = engine::Material::create("ground", engine::Color::white());
        renderer.material->mainTexture = "jungle_ground";
    });
    app.scenes().openNow("quad");
    std::string whyNot;
    auto session = commando::window::WindowSession::open(1280, 720, false, whyNot);
    ASSERT_TRUE(session) << whyNot;
    app.runFrames(2);
    session->pumpEvents(app);
    session->draw(app, 1.0f / 60.0f);
    Picture shot;
    shot.rgba = session->readPixels(shot.width, shot.height);
    EXPECT_GT(coloursIn(shot, 440, 160, 840, 560), 8) << "the quad in the middle is one flat colour";
}

}  // namespace
