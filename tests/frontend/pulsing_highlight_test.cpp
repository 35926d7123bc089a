/*
 * Checks how the flasher moves an object's look back and forth: the canvas group's alpha between
 * 0.7 and 1, and the colours of sprite, mesh and light from a base colour toward yellow. The
 * position in the pulse follows scaled game time multiplied by speed, so the tests set the speed,
 * run time forward and compare with hand-computed values. Materials are coloured through a private
 * copy, which keeps other users of a shared material unchanged.
 */
#include "frontend/pulsing_highlight.h"

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "tests/support/app_fixture.h"

using commando::flasher;
using engine::Color;

namespace {

class FlasherTest : public AppTest {
protected:
    // The order of these members matters: they are initialized from top to bottom, and the two
    // components are added to the button above them.
    engine::GameObject& button = make("StartButton");
    engine::CanvasGroup& group = button.addComponent<engine::CanvasGroup>();
    flasher& pulse = button.addComponent<flasher>();
};

void expectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5);
    EXPECT_NEAR(actual.g, expected.g, 1e-5);
    EXPECT_NEAR(actual.b, expected.b, 1e-5);
    EXPECT_NEAR(actual.a, expected.a, 1e-5);
}

TEST_F(FlasherTest, PulsesTheTransparencyWithGameTime) {
    pulse.speed = 1;
    // With time standing still a frame runs at game time 0, so the lowest point can be compared
    // exactly.
    engine::Time::setScale(0);
    runFrames(1);
    EXPECT_FLOAT_EQ(group.alpha, 0.7f);  // game time 0
    engine::Time::setScale(1);
    // At speed 1 the pulse rises for one second and falls for the next. After 1.5 s it is halfway
    // down: 0.7 + 0.3 * 0.5 = 0.85.
    runSeconds(1.0f);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-4);
    runSeconds(0.5f);
    EXPECT_NEAR(group.alpha, 0.85f, 1e-4);
    runSeconds(0.5f);
    EXPECT_NEAR(group.alpha, 0.7f, 1e-4);
}

TEST_F(FlasherTest, SpeedZeroHoldsTheStartOfThePulseOnEveryKindOfLook) {
    auto& sprite = button.addComponent<engine::SpriteRenderer>();
    sprite.material = engine::Material::create("sprite");
    auto& mesh = button.addComponent<engine::MeshRenderer>();
    mesh.material = engine::Material::create("mesh");
    auto& light = button.addComponent<engine::Light>();
    // Time times zero stays at the start of the pulse, however long it runs. The sprite starts
    // from grey, the mesh and the light from red.
    pulse.speed = 0;
    runSeconds(1.3f);
    expectColor(sprite.material->color, Color::grey());
    expectColor(mesh.material->color, Color::red());
    expectColor(light.color, Color::red());
    EXPECT_FLOAT_EQ(group.alpha, 0.7f);
}

TEST_F(FlasherTest, BlendsTowardYellowAsThePulseRises) {
    auto& sprite = button.addComponent<engine::SpriteRenderer>();
    sprite.material = engine::Material::create("sprite");
    auto& mesh = button.addComponent<engine::MeshRenderer>();
    mesh.material = engine::Material::create("mesh");
    pulse.speed = 1;
    runSeconds(0.5f);  // halfway: grey (0.5, 0.5, 0.5) and red (1, 0, 0) halfway to yellow (1, 0.92, 0.016)
    // Yellow's green is 0.92156863 before rounding, so the middle is (0.5 + 0.92156863) / 2 =
    // 0.71078432; the rounded 0.92 would give 0.71 and miss the tolerance.
    expectColor(sprite.material->color, {0.75f, 0.71078432f, 0.25784314f, 1});
    expectColor(mesh.material->color, {1, 0.46078432f, 0.0078431375f, 1});
    runSeconds(0.5f);
    expectColor(sprite.material->color, Color::yellow());
}

TEST_F(FlasherTest, EachRendererPulsesOnItsOwnCopyOfASharedMaterial) {
    auto shared = engine::Material::create("shared", Color::white());
    auto& sprite = button.addComponent<engine::SpriteRenderer>();
    sprite.material = shared;
    auto& mesh = button.addComponent<engine::MeshRenderer>();
    mesh.material = shared;
    engine::GameObject& other = make("OtherButton");
    auto& otherSprite = other.addComponent<engine::SpriteRenderer>();
    otherSprite.material = shared;
    pulse.speed = 1;
    runSeconds(0.5f);

    expectColor(shared->color, Color::white());  // the shared material and the other button keep their look
    EXPECT_EQ(otherSprite.material, shared);
    // Asserted, because the checks below are about the copy and mean nothing if the renderer still
    // holds the shared material.
    ASSERT_NE(sprite.material, shared);
    ASSERT_NE(mesh.material, shared);
    EXPECT_NE(sprite.material, mesh.material);
    EXPECT_EQ(sprite.material->name, "shared");
    auto copy = sprite.material;
    runSeconds(0.25f);
    EXPECT_EQ(sprite.material, copy);  // the copy is made once
    // A material the level design assigns later is copied again on the next change.
    auto fresh = engine::Material::create("fresh");
    sprite.material = fresh;
    runFrames(1);
    EXPECT_NE(sprite.material, fresh);
    expectColor(fresh->color, Color::white());
}

TEST_F(FlasherTest, DisablingFreezesTheLookItHad) {
    pulse.speed = 1;
    runSeconds(0.4f);
    pulse.setEnabled(false);
    float frozen = group.alpha;
    // 0.4 s into the rise: 0.7 + 0.3 * 0.4 = 0.82. The value is neither end of the pulse, so a
    // reset on disabling would show.
    EXPECT_NEAR(frozen, 0.82f, 1e-4);
    runSeconds(1.0f);
    EXPECT_FLOAT_EQ(group.alpha, frozen);
}

}  // namespace
