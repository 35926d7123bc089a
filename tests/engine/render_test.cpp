/*
 * Checks the state that render objects keep and how it answers, with a fixture run current
 * throughout. make() supplies game objects, components are added to them, and frames or seconds
 * are run where a result depends on game time. Settings are tied to the current run, the main
 * camera is searched for on request, and materials are held through shared pointers, so a change
 * made by one holder is seen by the others. The last tests reach the same members through their
 * text names, as scene data and an inspector do.
 */
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/field_list.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

using Render = AppTest;

// Each checked setting is first moved off its default in the outer run, so a value leaking into
// the nested run would show up as a failed comparison there.
TEST_F(Render, SettingsBelongToOneRunAndANewRunStartsFromDefaults) {
    RenderSettings& settings = RenderSettings::current();
    settings.fog = true;
    settings.fogMode = FogMode::Linear;
    settings.fogEndDistance = 80;
    settings.ambientMode = AmbientMode::Flat;
    settings.setAmbientLight(Color::red());
    settings.skybox = Material::create("sky");
    EXPECT_EQ(settings.ambientSkyColor, Color::red());
    {
        // While this App lives, current() gives its settings; the end of the block makes the outer
        // run current again.
        App other;
        const RenderSettings& fresh = RenderSettings::current();
        EXPECT_FALSE(fresh.fog);
        EXPECT_EQ(fresh.fogMode, FogMode::ExponentialSquared);
        EXPECT_EQ(fresh.fogEndDistance, 300);
        EXPECT_EQ(fresh.ambientMode, AmbientMode::Skybox);
        EXPECT_NE(fresh.ambientLight(), Color::red());
        EXPECT_EQ(fresh.skybox, nullptr);
    }
    // The outer run keeps its own.
    EXPECT_TRUE(RenderSettings::current().fog);
    EXPECT_EQ(RenderSettings::current().skybox->name, "sky");
}

// A camera qualifies when its object has the tag and is active and the component itself is
// enabled. Each of the first three objects misses one of these, so the search has to pass over all
// of them.
TEST_F(Render, MainCameraIsTheFirstEnabledOneOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    make("untagged").addComponent<Camera>();
    GameObject& off = make("off");
    off.setTag("MainCamera");
    Camera& offCamera = off.addComponent<Camera>();
    offCamera.setEnabled(false);
    GameObject& hidden = make("hidden");
    hidden.setTag("MainCamera");
    hidden.addComponent<Camera>();
    hidden.setActive(false);
    GameObject& main = make("main");
    main.setTag("MainCamera");
    Camera& mainCamera = main.addComponent<Camera>();

    EXPECT_EQ(Camera::main(), &mainCamera);
    // The object "off" was made before "main", so once its camera is enabled it comes first.
    offCamera.setEnabled(true);
    EXPECT_EQ(Camera::main(), &offCamera);
    // The two candidates are ruled out in different ways, one through its object and one through
    // its component, and nothing is left to find.
    off.setActive(false);
    mainCamera.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The reference screen is 1280 by 720 with y growing downwards, and fieldOfView is the vertical
// angle. At 90 degrees, one unit sideways at depth one is 360 pixels. The third case sees the
// point at (0, -2, 10), so y = 360 + 360 * 2 / 10 = 432. In the fourth, the camera's right is -z,
// so the point is 2 right at depth 4 and x = 640 + 360 * 2 / 4 = 820.
TEST_F(Render, CameraProjectsOntoTheReferenceScreen) {
    struct Case {
        const char* what;
        Vector3 cameraPosition, cameraEuler;
        float fieldOfView;
        Vector3 point, expected;
    };
    const Case cases[] = {
        {"straight ahead is the centre", {0, 0, 0}, {0, 0, 0}, 60, {0, 0, 10}, {640, 360, 10}},
        {"90 degrees: one unit right at depth one is half the height right", {0, 0, 0}, {0, 0, 0}, 90, {1, 1, 1},
         {1000, 0, 1}},
        {"the camera's position is subtracted", {5, 2, -10}, {0, 0, 0}, 90, {5, 0, 0}, {640, 432, 10}},
        {"a camera turned right looks along +x", {0, 0, 0}, {0, 90, 0}, 90, {4, 0, -2}, {820, 360, 4}},
        {"behind the camera the depth is negative", {0, 0, 0}, {0, 0, 0}, 60, {0, 0, -3}, {640, 360, -3}},
    };
    GameObject& object = make("camera");
    Camera& camera = object.addComponent<Camera>();
    // One camera serves every case, so each one sets position, angles and field of view anew and
    // nothing carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object.transform().setPosition(c.cameraPosition);
        object.transform().setEulerAngles(c.cameraEuler);
        camera.fieldOfView = c.fieldOfView;
        Vector3 screen = camera.worldToScreenPoint(c.point);
        EXPECT_NEAR(screen.x, c.expected.x, 1e-3);
        EXPECT_NEAR(screen.y, c.expected.y, 1e-3);
        EXPECT_NEAR(screen.z, c.expected.z, 1e-4);
    }
}

TEST_F(Render, ParticleSystemsPlayOnCreationWhenAskedAndStopAndPlayAgain) {
    GameObject& effects = make("effects");
    // Components added to an inactive object are not created until it is activated, which leaves
    // time to clear playOnAwake before it is acted on.
    effects.setActive(false);
    ParticleSystem& automatic = effects.addComponent<ParticleSystem>();
    ParticleSystem& manual = effects.addComponent<ParticleSystem>();
    manual.playOnAwake = false;
    EXPECT_FALSE(automatic.isPlaying());

    effects.setActive(true);
    EXPECT_TRUE(automatic.isPlaying());
    EXPECT_FALSE(manual.isPlaying());

    automatic.stop();
    manual.play();
    EXPECT_FALSE(automatic.isPlaying());
    EXPECT_TRUE(manual.isPlaying());
    // Creation happens once: reactivating does not play again.
    effects.setActive(false);
    effects.setActive(true);
    EXPECT_FALSE(automatic.isPlaying());
    EXPECT_EQ(automatic.playCount(), 1);
}

// A system with a duration stops by itself that many seconds of game time after each play, and
// keeps the moment of its last play (a front end ages a burst it sees late by it); one without
// plays on until stopped.
TEST_F(Render, AParticleSystemWithADurationStopsByItselfAndKeepsWhenItPlayed) {
    // The object is active, so both systems start playing as they are added. The duration set
    // afterwards still applies to the play already under way.
    GameObject& effects = make("effects");
    ParticleSystem& brief = effects.addComponent<ParticleSystem>();
    ParticleSystem& endless = effects.addComponent<ParticleSystem>();
    brief.duration = 0.5f;
    EXPECT_DOUBLE_EQ(brief.playedAt(), Time::timePrecise());
    runSeconds(0.4f);
    EXPECT_TRUE(brief.isPlaying());
    runSeconds(0.2f);
    EXPECT_FALSE(brief.isPlaying());
    EXPECT_TRUE(endless.isPlaying());
    // The second play is timed from its own start: 0.6 s run against a duration of 0.5 s ends it
    // again. The count of 2 is the play on creation plus this one.
    const double again = Time::timePrecise();
    brief.play();
    EXPECT_DOUBLE_EQ(brief.playedAt(), again);
    runSeconds(0.6f);
    EXPECT_FALSE(brief.isPlaying());
    EXPECT_EQ(brief.playCount(), 2);
}

TEST_F(Render, AnimatorKeepsTheCurrentStateAndARecentHistory) {
    Animator& animator = make("soldier").addComponent<Animator>();
    EXPECT_EQ(animator.currentState(), "");
    for (const char* state : {"idle", "run", "run", "shoot"}) animator.play(state);
    EXPECT_EQ(animator.currentState(), "shoot");
    // A state played twice in a row is kept twice; the history does not merge repeats.
    EXPECT_EQ(animator.history(), (std::deque<std::string>{"idle", "run", "run", "shoot"}));

    // With the four states above, historyLimit + 24 entries are played in all. The oldest 24 drop
    // out, which are those four and steps 0 to 19, so step 20 is at the front.
    for (std::size_t i = 0; i < Animator::historyLimit + 20; ++i) animator.play("step " + std::to_string(i));
    ASSERT_EQ(animator.history().size(), Animator::historyLimit);
    EXPECT_EQ(animator.history().front(), "step 20");
    EXPECT_EQ(animator.history().back(), "step " + std::to_string(Animator::historyLimit + 19));
}

TEST_F(Render, MaterialsAreSharedAndHoldNamedProperties) {
    auto wall = Material::create("wall", Color::grey());
    EXPECT_TRUE(wall->hasProperty("_MainTex"));
    EXPECT_TRUE(wall->hasProperty("_Color"));
    // An unset float reads as 0, so hasProperty is what tells a missing property from one set to
    // 0.
    EXPECT_FALSE(wall->hasProperty("_Glossiness"));
    EXPECT_EQ(wall->getFloat("_Glossiness"), 0);
    EXPECT_EQ(wall->mainTextureOffset(), (Vector2{}));

    wall->setFloat("_Glossiness", 0.4f);
    wall->setFloat("_Glossiness", 0.7f);
    // The main texture offset is the offset stored under "_MainTex", while other texture names
    // keep their own.
    wall->setMainTextureOffset({0.5f, 0});
    wall->setTextureOffset("_DetailTex", {0, 2});
    EXPECT_TRUE(wall->hasProperty("_Glossiness"));
    EXPECT_FLOAT_EQ(wall->getFloat("_Glossiness"), 0.7f);
    EXPECT_EQ(wall->textureOffset("_MainTex"), (Vector2{0.5f, 0}));
    EXPECT_EQ(wall->textureOffset("_DetailTex"), (Vector2{0, 2}));

    // Renderers holding the same material see a tint; a copy does not.
    MeshRenderer& a = make("a").addComponent<MeshRenderer>();
    SpriteRenderer& b = make("b").addComponent<SpriteRenderer>();
    a.material = wall;
    b.material = wall;
    // The copy is taken before the tint, so it keeps the grey colour along with the floats set so
    // far.
    auto own = wall->clone();
    wall->color = Color::red();
    EXPECT_EQ(b.material->color, Color::red());
    EXPECT_EQ(own->color, Color::grey());
    EXPECT_FLOAT_EQ(own->getFloat("_Glossiness"), 0.7f);
}

// Scene data names a material asset, with a colour or without: one name, one material for every field
// naming it while it is held; a text that is not one leaves the field as it was.
TEST_F(Render, MaterialFieldsNameSharedAssets) {
    std::shared_ptr<Material> day, scrolled;
    FieldList fields;
    // The field is bound to the variable, so a write through the field changes which material the
    // pointer holds.
    addMaterialField(fields, "day", day);
    addMaterialField(fields, "scrolled", scrolled);
    const Field& dayField = *fields.find("day");
    const Field& scrolledField = *fields.find("scrolled");

    EXPECT_EQ(dayField.read(), "none");
    ASSERT_TRUE(dayField.write("desert sky:#E8C890"));
    ASSERT_TRUE(scrolledField.write("desert sky:#E8C890"));
    EXPECT_EQ(day, scrolled);
    EXPECT_EQ(day->name, "desert sky");
    // The colour text is two hex digits per channel: E8 is 232 and 90 is 144, each divided by 255.
    EXPECT_FLOAT_EQ(day->color.r, 232 / 255.0f);
    EXPECT_FLOAT_EQ(day->color.b, 144 / 255.0f);
    EXPECT_EQ(dayField.read(), "desert sky:#E8C890");
    // Writing another name points this field at another material and leaves "day" on the old one.
    // Given without a colour, the name also reads back without one.
    ASSERT_TRUE(scrolledField.write("plain sky"));
    EXPECT_EQ(scrolledField.read(), "plain sky");
    EXPECT_NE(day, scrolled);

    // The refused texts are an empty one, a colour without a name, a colour that does not parse,
    // and a colon with nothing after it.
    for (const char* bad : {"", ":#FFFFFF", "sky:not a colour", "sky:"}) {
        EXPECT_FALSE(dayField.write(bad)) << bad;
        EXPECT_EQ(day->name, "desert sky") << bad;
    }
    // "none" is the text for an empty field in both directions, so writing it releases the
    // material.
    ASSERT_TRUE(dayField.write("none"));
    EXPECT_EQ(day, nullptr);
}

TEST_F(Render, ComponentsListTheirFieldsForTheInspector) {
    GameObject& crate = make("crate");
    MeshRenderer& mesh = crate.addComponent<MeshRenderer>();
    mesh.shape = MeshRenderer::Shape::Cylinder;
    mesh.material = Material::create("wood");
    Light& light = crate.addComponent<Light>();
    light.type = LightType::Spot;
    crate.addComponent<SpriteRenderer>().sprite = "label";
    crate.addComponent<Animator>().play("open");
    crate.addComponent<Camera>();
    // A particle system plays on creation by default, so it is stopped here to make isPlaying read
    // "false".
    crate.addComponent<ParticleSystem>().stop();

    World& world = app.world();
    EXPECT_EQ(readField(world, "MeshRenderer.shape"), "Cylinder");
    EXPECT_EQ(readField(world, "MeshRenderer.material"), "wood");
    EXPECT_EQ(readField(world, "SpriteRenderer.material"), "none");
    EXPECT_EQ(readField(world, "SpriteRenderer.sprite"), "label");
    EXPECT_EQ(readField(world, "Light.type"), "Spot");
    EXPECT_EQ(readField(world, "Animator.currentState"), "open");
    EXPECT_EQ(readField(world, "ParticleSystem.isPlaying"), "false");
    EXPECT_TRUE(writeField(world, "MeshRenderer.size", "2, 1, 3"));
    EXPECT_EQ(mesh.size, (Vector3{2, 1, 3}));
    EXPECT_TRUE(writeField(world, "Camera.fieldOfView", "45"));
    EXPECT_EQ(crate.getComponent<Camera>()->fieldOfView, 45);
    EXPECT_TRUE(writeField(world, "Light.intensity", "2.5"));
    EXPECT_EQ(light.intensity, 2.5f);
    EXPECT_TRUE(writeField(world, "Light.type", "Directional"));
    EXPECT_EQ(light.type, LightType::Directional);
    // Enum names are matched with their case, and a refused write leaves the earlier value in
    // place.
    EXPECT_FALSE(writeField(world, "Light.type", "directional"));
    EXPECT_EQ(light.type, LightType::Directional);
}

}  // namespace
