/*
 * Tests the pieces the window is built from, mostly without opening one: key and button mapping,
 * the fit of the canvas, primitive meshes, normal placement, PNG writing and the help text. These
 * call plain functions and compare the results with tables or worked values. The NoDisplay tests
 * go through runWindow instead, with the environment changed so that no window can open, and check
 * its status and its message. That fixture changes variables of the whole process, so it saves
 * them first and puts them back after each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "app/window/canvas_viewport.h"
#include "app/window/input_mapping.h"
#include "app/window/matrix.h"
#include "app/window/play_window.h"
#include "app/window/png_file.h"
#include "app/window/primitive_mesh.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/png_reader.h"

namespace {

using commando::window::CanvasViewport;
using engine::Key;

TEST(WindowKeys, PhysicalKeysGiveTheEngineKeysTheControlsUse) {
    // The expected key is optional so that scancodes the game does not use can be listed too, with
    // nullopt as their answer.
    struct Case {
        SDL_Scancode scancode;
        std::optional<Key> key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_W, Key::W},          {SDL_SCANCODE_A, Key::A},          {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_D, Key::D},          {SDL_SCANCODE_R, Key::R},          {SDL_SCANCODE_G, Key::G},
        {SDL_SCANCODE_H, Key::H},          {SDL_SCANCODE_Q, Key::Q},          {SDL_SCANCODE_E, Key::E},
        {SDL_SCANCODE_Z, Key::Z},          {SDL_SCANCODE_SPACE, Key::Space},  {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_1, Key::Alpha1},     {SDL_SCANCODE_9, Key::Alpha9},     {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_F1, Key::F1},        {SDL_SCANCODE_F9, Key::F9},        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_LCTRL, Key::LeftControl}, {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_LEFT, Key::LeftArrow}, {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_F13, std::nullopt},
        {SDL_SCANCODE_CAPSLOCK, std::nullopt}, {SDL_SCANCODE_LALT, std::nullopt},  // Left Alt is the window's own
    };
    for (const Case& c : cases) EXPECT_EQ(commando::window::keyForScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    // SDL numbers the buttons left 1, middle 2, right 3, while the engine counts left 0, right 1,
    // middle 2, so taking one off SDL's number would swap right and middle.
    EXPECT_EQ(commando::window::mouseButtonFor(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(commando::window::mouseButtonFor(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(commando::window::mouseButtonFor(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(commando::window::mouseButtonFor(SDL_BUTTON_X1), std::nullopt);
}

TEST(WindowCanvas, TheCanvasFitsTheWindowWithItsAspectKept) {
    struct Case {
        int width, height;
        float scale, offsetX, offsetY;
    };
    // The scale is the smaller of width / 1280 and height / 720, and the space left over is split
    // evenly. For 1000 x 720 that is 1000 / 1280 = 0.78125, the canvas becomes 562.5 high, and
    // (720 - 562.5) / 2 = 78.75 is left above it.
    const Case cases[] = {
        {1280, 720, 1, 0, 0},        // the reference size
        {1920, 1080, 1.5f, 0, 0},    // the same shape, larger
        {1000, 720, 0.78125f, 0, 78.75f},  // narrower: bars above and below
        {1600, 720, 1, 160, 0},      // wider: bars at the sides
    };
    for (const Case& c : cases) {
        CanvasViewport v = CanvasViewport::fit(c.width, c.height);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.width << "x" << c.height;
    }
    // With scale 1 and a side bar of 160, window x 800 is canvas x 640, and canvas x 540 is window
    // x 700. The two conversions undo each other.
    CanvasViewport wide = CanvasViewport::fit(1600, 720);
    EXPECT_EQ(wide.toCanvas({160, 0}), (engine::Vector2{0, 0}));
    EXPECT_EQ(wide.toCanvas({800, 360}), (engine::Vector2{640, 360}));
    EXPECT_EQ(wide.toWindow({540, 300, 200, 80}), (engine::Rect{700, 300, 200, 80}));
    EXPECT_EQ(CanvasViewport::fit(0, 0).scale, CanvasViewport::fit(1, 1).scale) << "a window of no size does not divide by 0";
}

TEST(WindowPrimitives, EachShapeFillsItsExtentsWithOutwardNormals) {
    using Shape = engine::MeshRenderer::Shape;
    for (Shape shape : {Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Plane}) {
        auto vertices = commando::window::primitiveMesh(shape);
        engine::Vector3 extents = commando::window::naturalExtents(shape);
        ASSERT_FALSE(vertices.empty());
        EXPECT_EQ(vertices.size() % 3, 0u) << engine::shapeName(shape);
        // The bounds start inside out, so the first vertex replaces both of them.
        engine::Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        for (const auto& v : vertices) {
            low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
            high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
            EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f) << engine::shapeName(shape);
            // Outward: a normal never points back towards the centre line of the shape.
            engine::Vector3 centre{0, std::clamp(v.position.y, -extents.y / 2 + 0.5f, extents.y / 2 - 0.5f), 0};
            // The centre follows the vertex's height but stops 0.5 short of each end. For a shape
            // 2 high, a vertex at y = 0.9 is measured from y = 0.5, which is the centre of a round
            // cap of radius 0.5.
            if (shape != Shape::Plane && shape != Shape::Box) {
                EXPECT_GE(engine::dot(v.normal, v.position - centre), -1e-4f) << engine::shapeName(shape);
            }
        }
        // Every triangle is wound alike around the side its normals point to, so that the faces
        // turned away can be culled: the renderer culls by that winding.
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
            const auto &a = vertices[i], &b = vertices[i + 1], &c = vertices[i + 2];
            // The cross product of two edges is perpendicular to the triangle, and the order of
            // the corners decides its side. The three normals are summed because they may differ
            // on a curved surface. A triangle with no area gives 0 and passes.
            engine::Vector3 turned = engine::cross(b.position - a.position, c.position - a.position);
            EXPECT_GE(engine::dot(turned, a.normal + b.normal + c.normal), 0.0f) << engine::shapeName(shape) << " triangle " << i / 3;
        }
        EXPECT_NEAR(high.x - low.x, extents.x, 1e-4f) << engine::shapeName(shape);
        EXPECT_NEAR(high.z - low.z, extents.z, 1e-4f) << engine::shapeName(shape);
        // The plane's mesh must be flat whatever height naturalExtents gives for it.
        EXPECT_NEAR(high.y - low.y, shape == Shape::Plane ? 0.0f : extents.y, 1e-4f) << engine::shapeName(shape);
    }
    EXPECT_EQ(commando::window::primitiveMesh(Shape::Box).size(), 36u) << "six faces of two triangles";
}

// Normals placed by the inverse stretch point the way the stretched surface faces; a plane of no
// height (as scene files write the ground) still faces up instead of losing its normal.
TEST(WindowPrimitives, NormalsFollowTheStretchAndAFlatAxis) {
    using engine::Vector3;
    // Combines the three axes by the normal's components, then brings the result to length 1,
    // since undoing a stretch changes the length.
    auto placed = [](Vector3 scale, Vector3 normal) {
        const auto axes = commando::window::normalPlacement(engine::Quaternion::identity(), scale);
        Vector3 n = axes[0] * normal.x + axes[1] * normal.y + axes[2] * normal.z;
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        return Vector3{n.x / length, n.y / length, n.z / length};
    };
    const Vector3 up = placed({60, 0, 60}, {0, 1, 0});
    EXPECT_NEAR(up.y, 1, 1e-5);
    EXPECT_NEAR(up.x, 0, 1e-5);
    const Vector3 slanted = placed({60, 0, 60}, {0.6f, 0.8f, 0});
    EXPECT_NEAR(slanted.y, 1, 1e-5) << "on a flat axis the normal is all along it";
    const Vector3 wide = placed({2, 1, 1}, {0.6f, 0.8f, 0});  // a stretched slope leans less sideways
    // Doubling x halves that part of the normal: 0.6 / 2 = 0.3, and 0.3 / 0.8 = 0.375. The ratio
    // is compared because scaling to length 1 does not change it.
    EXPECT_NEAR(wide.x / wide.y, 0.6f / 2 / 0.8f, 1e-5);
}

TEST(WindowPng, APictureWrittenReadsBackTheSame) {
    TemporaryFolder folder;
    std::vector<std::uint8_t> pixels;
    // Red grows with x and green with y, so each of the 12 pixels is different and a swapped row,
    // column or channel would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 100), 7, 255});
    auto file = folder.path() / "shot.png";
    ASSERT_EQ(commando::window::writePng(file, 4, 3, pixels), "");
    Picture back = Picture::read(file);
    ASSERT_EQ(back.width, 4);
    ASSERT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, pixels);
}

TEST(WindowPng, AFailedWriteSaysWhyAndLeavesNoFile) {
    TemporaryFolder folder;
    // 16 bytes are exactly enough for 2 x 2 pixels of four bytes, so the first write can fail only
    // because of its folder. The second asks for 3 x 3, which needs 36.
    std::vector<std::uint8_t> pixels(4 * 4, 0);
    EXPECT_NE(commando::window::writePng(folder.path() / "missing" / "shot.png", 2, 2, pixels), "");
    EXPECT_NE(commando::window::writePng(folder.path() / "short.png", 3, 3, pixels), "") << "too few pixels";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "short.png"));
}

// Points SDL at an X display that does not exist, for the length of a test.
class NoDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"}) {
            // The value is copied into a string because the pointer from getenv may not survive
            // the setenv calls below. An unset variable is kept as nullopt, apart from one set to
            // empty text.
            const char* value = getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        setenv("DISPLAY", ":65000", 1);
        // Naming the driver keeps SDL from trying another one that needs no X display.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        // A variable that was unset before the test is removed again, not set to empty text.
        for (auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    SystemGraphicsAllocations graphics_;
};

TEST_F(NoDisplay, WithoutADisplayTheWindowSaysSoAndReturnsItsOwnStatus) {
    std::ostringstream out;
    commando::WindowOptions options;
    options.out = &out;
    EXPECT_EQ(commando::runWindow(options), commando::windowUnavailable);
    std::string said = out.str();
    // Finding the text at position 0 means the message begins with it.
    EXPECT_EQ(said.rfind("commando: no window can be opened (", 0), 0u) << said;
    EXPECT_EQ(said.find("falling back"), std::string::npos) << "there is nothing to fall back to: " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
}

TEST_F(NoDisplay, WithNoDisplayNamedSdlIsNotStartedAndTheLineSaysWhy) {
    // These undo what SetUp has just set. TearDown still restores the values from before the test,
    // because saved_ was filled earlier.
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::ostringstream out;
    commando::WindowOptions options;
    options.out = &out;
    EXPECT_EQ(commando::runWindow(options), commando::windowUnavailable);
    EXPECT_NE(out.str().find("$DISPLAY and $WAYLAND_DISPLAY are not set"), std::string::npos) << out.str();
    // Zero means SDL's video part is not running after the call.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(NoDisplay, WithTheFallbackTheHeadlessRunIsMadeInstead) {
    std::ostringstream out;
    commando::WindowOptions options;
    options.out = &out;
    int runs = 0;
    // The first call returns 0 and a later one 9, so a repeated run would show in the count and
    // could show in the status.
    options.headlessFallback = [&] { return ++runs == 1 ? 0 : 9; };
    EXPECT_EQ(commando::runWindow(options), 0) << out.str();
    EXPECT_EQ(runs, 1);
    EXPECT_NE(out.str().find("falling back to the headless run"), std::string::npos);
}

TEST(PlayHelp, TheHelpNamesEveryControl) {
    std::string help = commando::playHelp;
    // The search is case-sensitive and matches parts of words, so the single letters carry a
    // trailing space to avoid matching a capital inside a word.
    for (const char* control : {"W A S D", "left button", "right button", "R ", "G ", "H ", "Q / E", "wheel", "Space",
                                "Escape", "F9", "fire", "aim", "reload", "grenade", "first-aid", "jump", "back"})
        EXPECT_NE(help.find(control), std::string::npos) << control;
}

}  // namespace
