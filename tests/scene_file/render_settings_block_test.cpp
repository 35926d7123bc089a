/*
 * Opens small JSON scenes through the scene reader and checks what their "renderSettings" block
 * does to the current RenderSettings. The fixture parses a text, builds it as a registered scene
 * and keeps the text written back from it, so a test can compare both the live settings and the
 * round trip. Tests that open two scenes in a row also check that one scene's look does not leak
 * into the next. A parameter table covers bad keys, each of which must give one error line while
 * the rest of the block still applies.
 */
#include "engine/scene_file/render_settings_block.h"

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/template.h"
#include "engine/core/template_library.h"
#include "engine/engine_components.h"
#include "engine/render/render_settings.h"
#include "engine/scene_file/scene_file.h"
#include "engine/scene_file/scene_file_reader.h"
#include "engine/scene_file/scene_file_writer.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::AmbientMode;
using engine::Color;
using engine::FogMode;
using engine::RenderSettings;

// Colours come in both accepted forms, HTML text and a list of four numbers, so one scene covers
// both paths.
constexpr const char* nightScene = R"({
  "scene": "night",
  "renderSettings": {"fog": true, "fogMode": "Linear", "fogColor": "#2B8192", "fogDensity": 0.005,
                     "fogStart": 5, "fogEnd": 120, "ambientMode": "Trilight", "ambientSky": "#112E60",
                     "ambientEquator": [0.348, 0.4948, 0.63987, 1], "ambientGround": "#111A37",
                     "skybox": "purple night sky:#3C2458"},
  "objects": [{"name": "Moon"}]
})";

class RenderSettingsBlock : public AppTest {
protected:
    // Builds the text as the scene NAME, opens it and keeps it written back.
    int open(const std::string& name, const std::string& text) {
        // Starts at -1, so a build callback that never ran cannot pass for a load with 0 errors.
        int errors = -1;
        auto parsed = engine::parseSceneFile("scenes/" + name + ".json", text);
        // The callback writes to the local errors through a reference, so it must run inside this
        // call, which openNow below sees to.
        app.scenes().add(name, next_++, [&, parsed](engine::Scene& scene) {
            errors = reader.build(*parsed, scene);
            written = engine::writeSceneFile(scene);
        });
        app.scenes().openNow(name);
        return errors;
    }

    engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::addEngineComponents(r);
        return r;
    }();
    // Declared after registry because members are built in that order and the reader is given the
    // registry.
    engine::SceneFileReader reader{registry};
    std::string written;
    int next_ = 300;
};

TEST_F(RenderSettingsBlock, SetsTheScenesLookAndTheNextSceneDoesNotKeepIt) {
    ASSERT_EQ(open("night", nightScene), 0);
    // The reference is kept across the second open below, where it must show the plain scene's
    // settings.
    const RenderSettings& look = RenderSettings::current();
    EXPECT_TRUE(look.fog);
    EXPECT_EQ(look.fogMode, FogMode::Linear);
    // Each pair of hex digits is divided by 255: 2B is 43, so red is about 0.169. Six digits give
    // no alpha, which is then 1.
    EXPECT_EQ(look.fogColor, (Color{0x2B / 255.0f, 0x81 / 255.0f, 0x92 / 255.0f, 1}));
    EXPECT_EQ(look.fogDensity, 0.005f);
    EXPECT_EQ(look.fogStartDistance, 5.0f);
    EXPECT_EQ(look.fogEndDistance, 120.0f);
    EXPECT_EQ(look.ambientMode, AmbientMode::Trilight);
    EXPECT_EQ(look.ambientEquatorColor, (Color{0.348f, 0.4948f, 0.63987f, 1}));
    EXPECT_EQ(look.ambientGroundColor, (Color{0x11 / 255.0f, 0x1A / 255.0f, 0x37 / 255.0f, 1}));
    ASSERT_NE(look.skybox, nullptr);
    EXPECT_EQ(look.skybox->name, "purple night sky");
    EXPECT_EQ(look.skybox->color, (Color{0x3C / 255.0f, 0x24 / 255.0f, 0x58 / 255.0f, 1}));
    // The same material asset as a field naming it.
    EXPECT_EQ(look.skybox, engine::Material::named("purple night sky"));

    // A scene with no block of its own starts from the defaults, not from the night before it.
    ASSERT_EQ(open("plain", R"({"scene": "plain", "objects": []})"), 0);
    // A fresh object supplies the expected values, so a changed default needs no change here.
    const RenderSettings defaults;
    EXPECT_EQ(look.fog, defaults.fog);
    EXPECT_EQ(look.fogColor, defaults.fogColor);
    EXPECT_EQ(look.ambientMode, defaults.ambientMode);
    EXPECT_EQ(look.skybox, nullptr);
}

TEST_F(RenderSettingsBlock, WrittenBackAndReadAgainItIsTheSameLook) {
    ASSERT_EQ(open("night", nightScene), 0);
    // A copy, since the next open overwrites written.
    const std::string first = written;
    EXPECT_NE(first.find(R"("fogMode": "Linear")"), std::string::npos) << first;
    EXPECT_NE(first.find(R"("skybox": "purple night sky:#3C2458")"), std::string::npos) << first;
    // The plain scene in between resets the look, so the second night has to get everything from
    // its own text.
    ASSERT_EQ(open("plain", R"({"scene": "plain", "objects": []})"), 0);
    std::string again = first;
    // The quotes are part of the search, so it meets the scene's name and not the "night" inside
    // "purple night sky". The 7 is five letters and two quotes; the 13 below is eleven characters
    // and two quotes.
    again.replace(again.find("\"night\""), 7, "\"night again\"");
    ASSERT_EQ(open("night again", again), 0);
    again = written;
    again.replace(again.find("\"night again\""), 13, "\"night\"");
    EXPECT_EQ(again, first);
}

// Each bad key is one error line naming the file and the key; the rest of the block applies.
struct BadKey {
    const char* block;     // besides "fog": true
    const char* expected;  // the error line
};

class RenderSettingsBadKey : public RenderSettingsBlock, public ::testing::WithParamInterface<BadKey> {};

TEST_P(RenderSettingsBadKey, IsOneErrorLineAndTheRestApplies) {
    // The bad key shares the block with "fog": true, which the last check uses to see that the
    // rest was applied.
    const std::string text = std::string(R"({"scene": "bad", "renderSettings": {"fog": true, )") + GetParam().block +
                             R"(}, "objects": []})";
    EXPECT_EQ(open("bad", text), 1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{GetParam().expected});
    EXPECT_TRUE(RenderSettings::current().fog);
}

// 1e300 fits a double but not a float, and gets the same wording as a negative number.
INSTANTIATE_TEST_SUITE_P(
    Keys, RenderSettingsBadKey,
    ::testing::Values(
        BadKey{R"("fogMode": "Thick")",
               "scenes/bad.json: renderSettings.fogMode: takes Linear, Exponential or ExponentialSquared, not \"Thick\""},
        BadKey{R"("fogColor": "#12345")",
               "scenes/bad.json: renderSettings.fogColor: takes a colour (an HTML text or [r, g, b, a]), not \"#12345\""},
        BadKey{R"("fogDensity": -1)", "scenes/bad.json: renderSettings.fogDensity: takes a number of 0 or more, not -1"},
        BadKey{R"("fogEnd": 1e300)", "scenes/bad.json: renderSettings.fogEnd: takes a number of 0 or more, not 1e+300"},
        BadKey{R"("ambientMode": 2)", "scenes/bad.json: renderSettings.ambientMode: takes Skybox, Trilight or Flat, not 2"},
        BadKey{R"("skybox": ":#FFFFFF")",
               "scenes/bad.json: renderSettings.skybox: takes a material (\"NAME\", \"NAME:#RRGGBB\" or \"none\"), not "
               "\":#FFFFFF\""},
        BadKey{R"("fogg": false)", "scenes/bad.json: renderSettings.fogg: unknown key"}));

TEST_F(RenderSettingsBlock, ATemplateFileTakesNoBlock) {
    // Even an empty block counts as an unknown key here. The errors are read after both making and
    // copying the template, so the line must come once over the two steps.
    const auto parsed = engine::parseSceneFile(
        "scenes/templates/lamp.json", R"({"template": "lamp", "renderSettings": {}, "objects": [{"name": "lamp"}]})");
    engine::TemplateLibrary::current().add(reader.makeTemplate(parsed));
    engine::instantiate(*engine::TemplateLibrary::current().find("lamp"));
    EXPECT_EQ(errorLines(), std::vector<std::string>{"scenes/templates/lamp.json: renderSettings: unknown key"});
}

}  // namespace
