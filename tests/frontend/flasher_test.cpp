/*
 * Checks how the flasher component pulses the look of its own object: the transparency of a canvas
 * group and the colours of sprite, mesh and light. The fixture puts the flasher and a canvas group
 * on one button, and tests add further looks as they need them. Time is advanced in game seconds,
 * and the expected values follow a pulse p that runs from 0 to 1 and back.
 */
#include "frontend/flasher.h"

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
    engine::GameObject& button = make("StartButton");
    engine::CanvasGroup& group = button.addComponent<engine::CanvasGroup>();
    flasher& pulse = button.addComponent<flasher>();
};

// Compares channel by channel with a small tolerance, because blended colours carry float
// rounding.
void expectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5);
    EXPECT_NEAR(actual.g, expected.g, 1e-5);
    EXPECT_NEAR(actual.b, expected.b, 1e-5);
    EXPECT_NEAR(actual.a, expected.a, 1e-5);
}

TEST_F(FlasherTest, PulsesTheTransparencyWithGameTime) {
    pulse.speed = 1;
    // With time stopped, the first frame is drawn at game time 0, so the start of the pulse can be
    // checked exactly.
    engine::Time::setScale(0);
    runFrames(1);
    EXPECT_FLOAT_EQ(group.alpha, 0.7f);  // game time 0
    engine::Time::setScale(1);
    runSeconds(1.0f);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-4);
    runSeconds(0.5f);
    // The expected alphas fit 0.7 + 0.3 * p. At 1.5 s the pulse is on its way back down with p =
    // 0.5, which gives 0.85; at 2 s it is at 0.7 again.
    EXPECT_NEAR(group.alpha, 0.85f, 1e-4);
    runSeconds(0.5f);
    EXPECT_NEAR(group.alpha, 0.7f, 1e-4);
}

TEST_F(FlasherTest, SpeedZeroHoldsTheStartOfThePulseOnEveryKindOfLook) {
    auto sprite = engine::Material::create("sprite");
    auto mesh = engine::Material::create("mesh");
    button.addComponent<engine::SpriteRenderer>().material = sprite;
    button.addComponent<engine::MeshRenderer>().material = mesh;
    auto& light = button.addComponent<engine::Light>();
    pulse.speed = 0;
    runSeconds(1.3f);
    // At p = 0 the sprite starts from grey, while the mesh and the light start from red.
    expectColor(sprite->color, Color::grey());
    expectColor(mesh->color, Color::red());
    expectColor(light.color, Color::red());
    EXPECT_FLOAT_EQ(group.alpha, 0.7f);
}

TEST_F(FlasherTest, BlendsTowardYellowAsThePulseRises) {
    auto sprite = engine::Material::create("sprite");
    button.addComponent<engine::SpriteRenderer>().material = sprite;
    pulse.speed = 1;
    runSeconds(0.5f);  // p = 0.5
    expectColor(sprite->color, engine::lerp(Color::grey(), Color::yellow(), 0.5f));
}

TEST_F(FlasherTest, DisablingFreezesTheLookItHad) {
    pulse.speed = 1;
    runSeconds(0.4f);
    pulse.setEnabled(false);
    float frozen = group.alpha;
    // After 0.4 s at speed 1, p is 0.4 and alpha is 0.7 + 0.3 * 0.4 = 0.82. Stopping in mid-pulse
    // shows that disabling neither resets the look nor lets it run on.
    EXPECT_NEAR(frozen, 0.82f, 1e-4);
    runSeconds(1.0f);
    EXPECT_FLOAT_EQ(group.alpha, frozen);
}

TEST_F(FlasherTest, AnObjectWithoutAnyLookIsLeftAlone) {
    auto& plain = make("plain").addComponent<flasher>();
    plain.speed = 2;
    runSeconds(0.5f);
    EXPECT_TRUE(errorLines().empty());
}

}  // namespace
