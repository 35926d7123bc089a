/*
 * Draws small scenes with SceneRenderer and UiRenderer into a real window and judges the pixels
 * read back, the renderer's counts and the logged error lines. The SceneLooks fixture opens a 640
 * x 360 window and points a renderer at a temporary folder; a test writes its models and pictures
 * there, makes objects in the app's world, calls shoot and asks pixelAt for the colour at a world
 * position. Files have to be written before the first shot that needs them. The render settings
 * are global, so SetUp resets them for every test. The shader test at the end stands apart and
 * opens its own windows and contexts.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/window/gl.h"
#include "app/window/gl_program.h"
#include "app/window/matrix.h"
#include "app/window/png_file.h"
#include "app/window/primitive_mesh.h"
#include "app/window/scene_renderer.h"
#include "app/window/ui_renderer.h"
#include "app/window/window_session.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/ui/image.h"
#include "tests/support/app_fixture.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/png_reader.h"

namespace {

using commando::window::ModelPose;
using commando::window::SceneRenderer;
using commando::window::WindowSession;
using engine::Vector3;

// A glTF binary file of one box (side `side`, in the colour `rgba`) carried by the node "arm", a
// child of the node "body" that stands at the origin; the arm sits `reach` metres along +x.
// Another shape of the same size in place of the box: `shape`.
std::string boxModel(float side, float reach, const float rgba[4], engine::MeshRenderer::Shape shape = engine::MeshRenderer::Shape::Box) {
    // The buffer holds the positions of all vertices first and then their normals, not the two
    // interleaved, because the two buffer views below each cover one half of it.
    std::vector<float> data;
    for (const auto& v : commando::window::primitiveMesh(shape))
        data.insert(data.end(), {v.position.x * side, v.position.y * side, v.position.z * side});
    for (const auto& v : commando::window::primitiveMesh(shape))
        data.insert(data.end(), {v.normal.x, v.normal.y, v.normal.z});
    // Each vertex has 3 position and 3 normal floats, so size / 6 counts vertices. `half` is in
    // bytes: size / 2 floats of 4 bytes make size * 2. For 36 vertices there are 216 floats, and
    // each half takes 432 bytes.
    const std::size_t count = data.size() / 6, half = data.size() * 2;
    char json[2048];
    // The arguments must keep the order of the placeholders. The bounds of side / 2 hold for a
    // primitive that reaches half a unit each way from its centre before it is scaled.
    std::snprintf(json, sizeof json,
                  R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
                  R"("nodes":[{"name":"body","children":[1]},{"name":"arm","translation":[%g,0,0],"mesh":0}],)"
                  R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1},"material":0}]}],)"
                  R"("materials":[{"pbrMetallicRoughness":{"baseColorFactor":[%g,%g,%g,%g]}}],)"
                  R"("buffers":[{"byteLength":%zu}],)"
                  R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":%zu},{"buffer":0,"byteOffset":%zu,"byteLength":%zu}],)"
                  R"("accessors":[{"bufferView":0,"componentType":5126,"count":%zu,"type":"VEC3","min":[-%g,-%g,-%g],"max":[%g,%g,%g]},)"
                  R"({"bufferView":1,"componentType":5126,"count":%zu,"type":"VEC3"}]})",
                  reach, rgba[0], rgba[1], rgba[2], rgba[3], half * 2, half, half, half, count, side / 2, side / 2, side / 2,
                  side / 2, side / 2, side / 2, count);
    // Chunks of a glTF binary file start on 4-byte boundaries and the JSON chunk is filled up with
    // spaces. The padding comes before the lengths are taken, so that they include it. The binary
    // chunk is made of 4-byte floats and needs none.
    std::string text = json;
    while (text.size() % 4) text += ' ';
    std::string binary(reinterpret_cast<const char*>(data.data()), data.size() * sizeof(float));
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The header is 12 bytes (magic, version 2, total length) and each chunk has 8 bytes of length
    // and type before its data. The type "BIN" ends in a zero byte, which only the explicit length
    // 4 keeps in the string.
    return "glTF" + u32(2) + u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + binary.size())) +
           u32(static_cast<std::uint32_t>(text.size())) + "JSON" + text + u32(static_cast<std::uint32_t>(binary.size())) + std::string("BIN\0", 4) + binary;
}

// A window, and a scene renderer reading models and textures from a folder of the test's own.
class SceneLooks : public AppTest {
protected:
    // Without a display nothing is opened, and session, renderer and eye stay null. Tests
    // therefore put REQUIRE_XVFB before anything that uses them.
    void SetUp() override {
        if (!display.ready()) return;
        std::string whyNot;
        session = WindowSession::open(width, height, false, whyNot);
        ASSERT_TRUE(session) << whyNot;
        std::filesystem::create_directories(assets.path() / "models");
        std::filesystem::create_directories(assets.path() / "textures");
        renderer = std::make_unique<SceneRenderer>(assets.path() / "models", assets.path() / "textures");
        // The settings outlive a test, so a sky or fog left by an earlier one would show up in the
        // pixels here. Flat ambient light gives surfaces some brightness even in tests without a
        // sun.
        engine::RenderSettings::current() = {};
        engine::RenderSettings::current().ambientMode = engine::AmbientMode::Flat;
        engine::RenderSettings::current().ambientSkyColor = {0.3f, 0.3f, 0.3f, 1};
        eye = &make("Main Camera");
        eye->setTag("MainCamera");
        // The eye stands at z = -8 and looks along +z, slightly down, so +x is on the right of the
        // picture and objects near the origin are in the middle.
        eye->transform().setPosition({0, 2, -8});
        eye->transform().lookAt({0, 1, 0});
        eye->addComponent<engine::Camera>().fieldOfView = 60;
    }
    // The renderer goes first, while the window session it drew into still exists. After an early
    // return from SetUp both are null and the resets do nothing.
    void TearDown() override {
        renderer.reset();
        session.reset();
    }
    // Clears to black, draws the app's scene over the whole window and reads the pixels back. It
    // runs no frames of the app, so what a test changed between two shots is the only thing it has
    // altered in the world.
    Picture shoot() {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer->draw(app, {0, 0, static_cast<float>(width), static_cast<float>(height)}, height, 0);
        Picture picture;
        picture.rgba = session->readPixels(picture.width, picture.height);
        // With SCENE_LOOKS_DUMP set to a file path, each shot is also written there, all to the
        // same path, to be looked at by eye.
        if (getenv("SCENE_LOOKS_DUMP")) commando::window::writePng(getenv("SCENE_LOOKS_DUMP"), picture.width, picture.height, picture.rgba);
        return picture;
    }
    // Where a point of the world lands in the picture.
    Picture::Pixel pixelAt(const Picture& shot, Vector3 world) {
        // Follows the eye's current position and rotation, but the 60 degrees are fixed: after a
        // test changes the camera's fieldOfView, this no longer finds the right pixel.
        const engine::Transform& t = eye->transform();
        commando::window::Matrix4 m = commando::window::Matrix4::perspective(60, static_cast<float>(width) / height, 0.3f, 1000) *
                                      commando::window::Matrix4::view(t.position(), t.rotation());
        Vector3 ndc = m.transformPoint(world);
        // Maps -1..1 to pixels and turns y over, because rows count from the top: (0.5, 0.5)
        // becomes column 1.5 / 2 * 640 = 480 and row 0.5 / 2 * 360 = 90.
        int x = static_cast<int>((ndc.x + 1) / 2 * width), y = static_cast<int>((1 - ndc.y) / 2 * height);
        // A point outside the view reads the nearest edge pixel instead of going past the end of
        // the buffer.
        return shot.at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
    }
    // With an empty `model` the object is the box primitive in `color`. The returned component
    // lets a test change shape, size or material before the next shot.
    engine::MeshRenderer& object(const std::string& name, Vector3 at, engine::Color color, std::string model = "") {
        engine::GameObject& thing = make(name);
        thing.transform().setPosition(at);
        auto& visual = thing.addComponent<engine::MeshRenderer>();
        visual.shape = engine::MeshRenderer::Shape::Box;
        visual.material = engine::Material::create(name, color);
        visual.model = std::move(model);
        return visual;
    }
    void sun(Vector3 euler, float intensity = 1) {
        engine::GameObject& light = make("Sun");
        light.transform().setEulerAngles(euler);
        auto& l = light.addComponent<engine::Light>();
        l.type = engine::LightType::Directional;
        l.intensity = intensity;
    }

    static constexpr int width = 640, height = 360;
    // Members are destroyed in reverse order, so the display and the folder outlast the session
    // and the renderer that use them. `eye` only points to an object made through the app.
    XvfbDisplay display;
    TemporaryFolder assets;
    std::unique_ptr<WindowSession> session;
    std::unique_ptr<SceneRenderer> renderer;
    engine::GameObject* eye = nullptr;
};

// One channel has to lead both others by more than 50, which holds in bright and dim light alike,
// while white, grey and black fail whatever their brightness.
bool greenish(Picture::Pixel p) { return p.g > p.r + 50 && p.g > p.b + 50; }
bool reddish(Picture::Pixel p) { return p.r > p.g + 50 && p.r > p.b + 50; }

TEST_F(SceneLooks, AModelIsDrawnInsteadOfItsPrimitiveInItsOwnColourAndAPoseTurnsItsNamedParts) {
    REQUIRE_XVFB(display);
    const float green[4] = {0.01f, 0.8f, 0.01f, 1};  // linear, as glTF keeps colours: a strong green on screen
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the renderer looks for it. Writing a std::string keeps the zero bytes inside the
    // model.
    std::ofstream(assets.path() / "models" / "arm_box.glb", std::ios::binary) << boxModel(1, 2, green);
    object("Holder", {0, 1, 0}, engine::Color::white(), "arm_box");
    Picture shot = shoot();
    // The world's +x is to the camera's right here; the arm stands 2 m that way, nothing at the pivot.
    EXPECT_TRUE(greenish(pixelAt(shot, {2, 1, 0}))) << "the model's box, in the file's colour";
    EXPECT_FALSE(greenish(pixelAt(shot, {0, 1, 0}))) << "no primitive at the pivot";
    EXPECT_FALSE(greenish(pixelAt(shot, {-2, 1, 0})));

    // The pose is keyed by node name. Only "body" is turned, yet the box on its child "arm" must
    // move: half a turn about y takes (2, 0, 0) to (-2, 0, 0).
    renderer->setPoseHook([](const engine::MeshRenderer&, ModelPose& pose) { pose["body"] = engine::Quaternion::euler(0, 180, 0); });
    shot = shoot();
    EXPECT_TRUE(greenish(pixelAt(shot, {-2, 1, 0}))) << "the body turned half round takes the arm to the other side";
    EXPECT_FALSE(greenish(pixelAt(shot, {2, 1, 0})));
    renderer->setPoseHook({});
    EXPECT_EQ(renderer->lastCounts().drawn, 1);

    // What stands behind the camera is left out before it reaches the graphics card.
    object("Behind", {0, 1, -20}, engine::Color::white(), "arm_box");
    // It has no model and stands at the pivot that was shown empty above. With "Holder" it makes
    // the two drawn objects, and "Behind", 12 m behind the eye, is the one culled.
    object("Beside", {0, 1, 0}, engine::Color::white()).size = {0.5f, 0.5f, 0.5f};
    shoot();
    EXPECT_EQ(renderer->lastCounts().drawn, 2);
    EXPECT_EQ(renderer->lastCounts().culled, 1);
    EXPECT_TRUE(errorLines().empty());
}

// A model far off is drawn with its coarse copy, still in view and in its colour; near, or far
// but enlarged by the scope's narrow view, with all its triangles.
TEST_F(SceneLooks, AFarModelIsDrawnWithFewerTrianglesUnlessTheViewEnlargesIt) {
    REQUIRE_XVFB(display);
    const float green[4] = {0.01f, 0.8f, 0.01f, 1};
    std::ofstream(assets.path() / "models" / "ball.glb", std::ios::binary) << boxModel(4, 0, green, engine::MeshRenderer::Shape::Sphere);
    engine::MeshRenderer& ball = object("Ball", {0, 1, 10}, engine::Color::white(), "ball");
    shoot();
    ASSERT_EQ(renderer->lastCounts().drawn, 1);
    EXPECT_EQ(renderer->lastCounts().coarse, 0);
    // The full triangle count, taken about 18 m from the eye, is the measure for both later shots.
    const long near = renderer->lastCounts().triangles;

    ball.transform().setPosition({0, 1, 60});
    Picture shot = shoot();
    EXPECT_EQ(renderer->lastCounts().drawn, 1);
    EXPECT_EQ(renderer->lastCounts().coarse, 1);
    // Asks for less than four fifths of the full count, in whole numbers to avoid a division.
    EXPECT_LT(renderer->lastCounts().triangles * 5, near * 4);
    EXPECT_TRUE(greenish(pixelAt(shot, {0, 1, 60}))) << "the coarse ball is drawn where the ball stands";

    // Narrowing the view from 60 to 15 degrees enlarges by tan 30 / tan 7.5, about 4.4. The ball
    // 68 m away then looks as large as one at 15.5 m, nearer than in the first shot, so the full
    // mesh is due again. No pixelAt may follow, since it still reckons with 60 degrees.
    eye->getComponent<engine::Camera>()->fieldOfView = 15;
    shoot();
    EXPECT_EQ(renderer->lastCounts().coarse, 0);
    EXPECT_EQ(renderer->lastCounts().triangles, near);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SceneLooks, AMissingOrDamagedModelOrTextureIsOneErrorLineNamingItAndTheObjectIsDrawnPlain) {
    REQUIRE_XVFB(display);
    const float green[4] = {0.1f, 0.9f, 0.1f, 1};
    // The cut file keeps a valid header, whose stated length no longer matches the bytes that
    // follow, so it is damaged in another way than the plain text of "junk".
    std::string good = boxModel(1, 0, green);
    struct Case {
        const char* model;
        std::string bytes;  // empty: no file
        const char* problem;
    };
    const Case cases[] = {
        {"junk", "this is not a model", "is not a readable glTF binary file"},
        {"cut_short", good.substr(0, good.size() / 2), "is not a readable glTF binary file"},
        {"gone", "", "is missing"},
    };
    float x = -3;
    for (const Case& c : cases) {
        if (!c.bytes.empty()) std::ofstream(assets.path() / "models" / (std::string(c.model) + ".glb"), std::ios::binary) << c.bytes;
        // Each object has a red colour of its own while the good model would be green, so red
        // pixels prove that the primitive was drawn in its place.
        object(c.model, {x, 1, 0}, {0.9f, 0.1f, 0.1f, 1}, c.model);
        x += 3;
    }
    // The bytes begin like a PNG signature and then differ.
    std::ofstream(assets.path() / "textures" / "torn.png", std::ios::binary) << "\x89PNG not really";
    object("Torn", {0, 3, 0}, {0.9f, 0.1f, 0.1f, 1}).material->mainTexture = "torn";
    Picture shot;
    // The second shot is there for the error count: a failure reported at every draw would give
    // eight lines instead of four.
    for (int twice = 0; twice < 2; ++twice) shot = shoot();
    for (float at : {-3.0f, 0.0f, 3.0f}) EXPECT_TRUE(reddish(pixelAt(shot, {at, 1, 0}))) << "the red primitive at x " << at;
    EXPECT_TRUE(reddish(pixelAt(shot, {0, 3, 0}))) << "the box with the damaged texture in its colour";
    const std::vector<std::string> errors = errorLines();
    // Fatal, because the lines below index up to errors[3]. They also expect the errors in the
    // order the objects were made, the three models before the texture.
    ASSERT_EQ(errors.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string file = (assets.path() / "models" / (std::string(cases[i].model) + ".glb")).string();
        EXPECT_NE(errors[i].find(file + " " + cases[i].problem), std::string::npos) << errors[i];
    }
    EXPECT_NE(errors[3].find((assets.path() / "textures" / "torn.png").string() + " is not a readable PNG"), std::string::npos)
        << errors[3];
}

TEST_F(SceneLooks, ATexturedBoxShowsItsPictureAndTheTextureOffsetMovesIt) {
    REQUIRE_XVFB(display);
    // Black and white stripes, 8 across, as a material's main texture.
    std::vector<std::uint8_t> stripes;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t v = x % 2 ? 255 : 0;
            stripes.insert(stripes.end(), {v, v, v, 255});
        }
    ASSERT_EQ(commando::window::writePng(assets.path() / "textures" / "stripes.png", 8, 8, stripes), "");
    auto& box = object("Crate", {0, 1, 0}, engine::Color::white());
    box.size = {3, 3, 3};
    box.material->mainTexture = "stripes";
    sun({30, 20, 0});
    Picture shot = shoot();
    // Along a row across the face towards the camera: several bright and several dark runs.
    auto runs = [&](const Picture& picture) {
        // Counts the changes between dark and bright. The first sample only sets the starting
        // state, so it never counts as a change.
        int changes = 0;
        bool bright = false;
        // The face is 3 m wide, so one picture across it has stripes of 0.375 m, and their seven
        // borders all lie within 1.3 m of the middle. Steps of 0.05 m cannot jump over a stripe.
        // The face is at z = -1.5, half the box's depth towards the eye.
        for (float x = -1.3f; x <= 1.3f; x += 0.05f) {
            bool now = pixelAt(picture, {x, 1, -1.5f}).r > 100;
            if (x > -1.3f && now != bright) ++changes;
            bright = now;
        }
        return changes;
    };
    EXPECT_GE(runs(shot), 6) << "the stripes show across the face";
    // A point 0.1 m from the border at x = 0, so the sample is not a blend of two stripes. Moving
    // the picture by one stripe of eight must swap black and white there.
    Picture::Pixel before = pixelAt(shot, {0.1f, 1, -1.5f});
    box.material->setMainTextureOffset({1.0f / 8, 0});  // one stripe along
    shot = shoot();
    Picture::Pixel after = pixelAt(shot, {0.1f, 1, -1.5f});
    EXPECT_GT(std::abs(before.r - after.r), 80) << "the offset scrolled the texture by a stripe";
    EXPECT_TRUE(errorLines().empty());
}

// Black and white stripes, 8 across, into the test's textures folder.
void writeStripes(const std::filesystem::path& file) {
    std::vector<std::uint8_t> stripes;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t v = x % 2 ? 255 : 0;
            stripes.insert(stripes.end(), {v, v, v, 255});
        }
    // ASSERT_EQ returns only from this helper. The calling test goes on after a failed write and
    // then fails at its pixels too.
    ASSERT_EQ(commando::window::writePng(file, 8, 8, stripes), "");
}

// Particle systems are drawn from their fields where they stand: a burst of red puffs shows in the
// middle of the view, a picture of stripes is drawn on each particle, and a system whose picture
// is missing or damaged is one error line naming the file and draws its particles as plain spots.
TEST_F(SceneLooks, ParticleSystemsAreDrawnWithTheirLookAndAMissingPictureDrawsPlain) {
    REQUIRE_XVFB(display);
    writeStripes(assets.path() / "textures" / "stripes.png");
    std::ofstream(assets.path() / "textures" / "torn_puff.png", std::ios::binary) << "\x89PNG not really";
    // Taken before any system exists, so that the red found later can only come from the
    // particles.
    const Picture before = shoot();
    struct Case {
        const char* texture;
        float x;
    };
    const Case cases[] = {{"", -3}, {"gone_puff", 0}, {"torn_puff", 3}, {"stripes", 0}};
    auto system = [&](const Case& c, engine::Color colour) -> engine::ParticleSystem& {
        engine::GameObject& o = make(std::string("Puff ") + c.texture);
        // The striped system shares x = 0 with "gone_puff" but stands 2 m higher. Particles 1.6 m
        // across reach 0.8 m each way, so the two do not overlap.
        o.transform().setPosition({c.x, c.texture == std::string("stripes") ? 3.0f : 1.0f, 0});
        auto& p = o.addComponent<engine::ParticleSystem>();
        // No speed, gravity or steady emission: the burst stays where its system stands. Equal
        // start and end values keep size and colour the same at any age.
        p.burst = 3, p.emissionRate = 0, p.speed = 0, p.speedSpread = 0, p.gravity = 0, p.particleLifetime = 5;
        p.startSize = p.endSize = 1.6f;
        p.startColor = p.endColor = colour;
        p.additive = false;
        p.texture = c.texture;
        return p;
    };
    for (const Case& c : cases) system(c, c.texture == std::string("stripes") ? engine::Color::white() : engine::Color{0.9f, 0.1f, 0.1f, 1});
    Picture shot;
    for (int twice = 0; twice < 2; ++twice) shot = shoot();
    for (float x : {-3.0f, 0.0f, 3.0f}) {
        EXPECT_FALSE(reddish(pixelAt(before, {x, 1, 0})));
        EXPECT_TRUE(reddish(pixelAt(shot, {x, 1, 0}))) << "red puffs at x " << x;
    }
    int changes = 0;
    bool bright = false;
    // Stripes on a particle 1.6 m across are 0.2 m wide, so this 1 m scan meets about five
    // borders. Three are enough.
    for (float x = -0.5f; x <= 0.5f; x += 0.02f) {
        bool now = pixelAt(shot, {x, 3, 0}).r > 100;
        if (x > -0.5f && now != bright) ++changes;
        bright = now;
    }
    EXPECT_GE(changes, 3) << "the stripes drawn on the particles";
    const std::vector<std::string> errors = errorLines();
    // Two shots of four systems give two lines: the empty texture name and the good picture report
    // nothing, and each bad picture reports once. The order of the two is left open.
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& expected : {(assets.path() / "textures" / "gone_puff.png").string() + " is missing",
                                       (assets.path() / "textures" / "torn_puff.png").string() + " is not a readable PNG"})
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& line) { return line.find(expected) != std::string::npos; }))
            << expected;
}

// The sky shows its material's picture over its colours, and the material's "_Rotation" turns it
// (the train mission turns its sky so); a dark sky is dark.
TEST_F(SceneLooks, TheSkyShowsItsPictureTurnedByItsRotation) {
    REQUIRE_XVFB(display);
    writeStripes(assets.path() / "textures" / "stripes.png");
    eye->transform().lookAt({0, 6, 0});  // up into the sky
    // A reference to the global settings, so each change below takes effect at the next shot.
    engine::RenderSettings& look = engine::RenderSettings::current();
    look.skybox = engine::Material::create("test sky", {0.55f, 0.75f, 0.95f, 1});
    Picture plain = shoot();
    auto changes = [](const Picture& p) {
        int count = 0;
        // Counts along row 40 how often neighbouring pixels fall on different sides of the
        // threshold of 100 in red.
        for (int x = 1; x < width; ++x) count += (p.at(x, 40).r > 100) != (p.at(x - 1, 40).r > 100) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(changes(plain), 0) << "a sky without a picture is its colours alone";
    look.skybox->mainTexture = "stripes";
    Picture striped = shoot();
    // Eight stripes once round the sky take 45 degrees each, and the view is only about 91 degrees
    // wide, so few borders are in sight.
    EXPECT_GE(changes(striped), 2) << "the picture's stripes across the sky";
    auto runAt = [](const Picture& p) { return p.at(width / 2, 40).r; };
    look.skybox->setFloat("_Rotation", 360.0f / 16);  // half a stripe round
    Picture turned = shoot();
    EXPECT_GT(std::abs(runAt(turned) - runAt(striped)), 80) << "the rotation turned the picture";
    look.skybox->color = {0.1f, 0.08f, 0.2f, 1};
    Picture night = shoot();
    long day = 0, dark = 0;
    // Sums every fourth pixel of the row, which takes in black and white stripes alike. The comma
    // makes both sums the loop's single statement.
    for (int x = 0; x < width; x += 4) day += striped.at(x, 40).r + striped.at(x, 40).g + striped.at(x, 40).b,
                                       dark += night.at(x, 40).r + night.at(x, 40).g + night.at(x, 40).b;
    EXPECT_LT(dark * 2, day) << "a night sky is dark";
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SceneLooks, TheSunCastsAShadowAndASpotLightLightsOnlyItsCone) {
    REQUIRE_XVFB(display);
    auto& ground = object("Ground", {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1});
    ground.shape = engine::MeshRenderer::Shape::Plane;
    ground.size = {30, 0, 30};
    // The roof is 2 m square at height 3, so the sun overhead shades the ground from x = -1 to 1
    // and z = 3 to 5. The eye, at height 2, sees that ground from beneath the roof.
    object("Roof", {0, 3, 4}, {0.5f, 0.5f, 0.5f, 1}).size = {2, 0.2f, 2};
    sun({90, 0, 0});  // straight down
    Picture shot = shoot();
    Picture::Pixel shade = pixelAt(shot, {0, 0, 4}), open = pixelAt(shot, {3, 0, 4});
    EXPECT_GT(open.r, shade.r + 60) << "in the open " << open.r << ", under the roof " << shade.r;

    // At night a spot light pointing down at x = -3 lights the ground there, not beside it.
    for (engine::Light* light : app.world().findObjectsOfType<engine::Light>()) light->setEnabled(false);
    engine::GameObject& lamp = make("Searchlight");
    lamp.transform().setPosition({-3, 4, 2});
    lamp.transform().setEulerAngles({90, 0, 0});
    auto& spot = lamp.addComponent<engine::Light>();
    spot.type = engine::LightType::Spot;
    spot.range = 12;
    spot.intensity = 2;
    shot = shoot();
    // The dark point is 6 m to the side and 4 m below the lamp, 7.2 m away and thus within the
    // range of 12. Only the cone can keep the light from it.
    Picture::Pixel lit = pixelAt(shot, {-3, 0, 2}), beside = pixelAt(shot, {3, 0, 2});
    EXPECT_GT(lit.r, beside.r + 60) << "in the cone " << lit.r << ", outside " << beside.r;
}

TEST_F(SceneLooks, AnImageNamingASpriteShowsItsPicture) {
    REQUIRE_XVFB(display);
    std::vector<std::uint8_t> halves;  // left half red, right half blue
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) halves.insert(halves.end(), {std::uint8_t(x < 2 ? 230 : 0), 0, std::uint8_t(x < 2 ? 0 : 230), 255});
    ASSERT_EQ(commando::window::writePng(assets.path() / "textures" / "halves.png", 4, 4, halves), "");
    auto& image = make("Picture").addComponent<engine::Image>();
    image.rect = {100, 100, 400, 200};
    image.sprite = "halves";
    // Draws the canvas by itself, without shoot, so no scene lies behind the image. It is local to
    // the test and gone before TearDown closes the session.
    commando::window::UiRenderer ui(assets.path() / "textures");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.draw(app, commando::window::CanvasViewport::fit(width, height), width, height, {});
    // At half scale the image covers x 50 to 250 and y 50 to 150. The samples at 70 and 230 keep
    // clear of the outer edges and of the middle at 150, where the colours may blend.
    Picture shot;
    shot.rgba = session->readPixels(shot.width, shot.height);
    // The canvas is scaled by a half into the 640 x 360 window.
    EXPECT_TRUE(reddish(shot.at(70, 100))) << "the left of the picture";
    Picture::Pixel right = shot.at(230, 100);
    EXPECT_GT(right.b, right.r + 50) << "the right of the picture";
    EXPECT_TRUE(errorLines().empty());
}

// Every program of the renderers compiles in both dialects: as GLSL 3.30 here, and as GLSL ES 3.00
// through an ES 3.0 context where the driver offers one (Mesa's does).
TEST(ShaderDialects, EveryProgramCompilesAsDesktopGlslAndAsGlslEs) {
    XvfbDisplay display;
    REQUIRE_XVFB(display);
    std::vector<commando::window::ShaderSources> all = SceneRenderer::shaderSources();
    for (auto& sources : commando::window::UiRenderer::shaderSources()) all.push_back(sources);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (commando::window::ShaderDialect dialect : {commando::window::ShaderDialect::Desktop, commando::window::ShaderDialect::Es}) {
        const bool es = dialect == commando::window::ShaderDialect::Es;
        // The attributes apply to windows made after they are set and stay until changed, so each
        // round starts from the defaults and sets its own before creating the window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_Window* window = SDL_CreateWindow("shaders", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window) << SDL_GetError();
        SDL_GLContext context = SDL_GL_CreateContext(window);
        // The window is destroyed first, because the assertion may leave the test. A missing
        // desktop context ends it there; a missing ES context is recorded as a failure and the
        // loop goes on.
        if (!context) {
            SDL_DestroyWindow(window);
            ASSERT_TRUE(es) << "no OpenGL 3.3 core context: " << SDL_GetError();
            ADD_FAILURE() << "no OpenGL ES 3.0 context to check the ES texts: " << SDL_GetError();
            continue;
        }
        for (const auto& sources : all) {
            // Creating the context also made it current, which compiling needs. The program lives
            // only inside the try, and a failure is noted under its name so that the remaining
            // programs are still checked.
            try {
                commando::window::GlProgram program(sources.vertex.c_str(), sources.fragment.c_str(), dialect);
            } catch (const std::exception& e) {
                ADD_FAILURE() << sources.name << (es ? " as GLSL ES: " : " as GLSL: ") << e.what();
            }
        }
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    // Puts the defaults back, so that a window opened later in the same process does not inherit
    // the ES settings.
    SDL_GL_ResetAttributes();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
