/*
 * Checks the small widgets that draw the HUD: a sprite's alpha, stretching to the screen, a
 * slider's fill, a label, and adding a child from a template. Some fields are also reached by name
 * through the component registry, as text, to show that such access gives the same values as the
 * code. Several effects must be there without a frame having run.
 */
#include "engine/core/component_registry.h"
#include "kit/widgets/add_child.h"
#include "kit/widgets/label_widget.h"
#include "kit/widgets/slider_widget.h"
#include "kit/widgets/sprite_widget.h"
#include "kit/widgets/stretch_to_screen.h"
#include "tests/support/app_fixture.h"

using namespace kit;

namespace {

class WidgetKitTest : public AppTest {};

TEST_F(WidgetKitTest, ASpritesAlphaIsItsColoursAndStaysWithinZeroAndOne) {
    auto& flash = make("flash").addComponent<SpriteWidget>();
    flash.color = {1, 0, 0, 1};
    // Values outside 0 to 1 go to the nearer end, and a NaN must end as 1 and not stay in the
    // colour. Red is checked too, since setting the alpha may not touch the other channels.
    const struct {
        float set, expected;
    } cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {std::nanf(""), 1}};
    for (const auto& c : cases) {
        flash.setAlpha(c.set);
        EXPECT_FLOAT_EQ(flash.color.a, c.expected) << c.set;
        EXPECT_FLOAT_EQ(flash.color.r, 1);
    }
    // Alpha has no store of its own: writing it by name shows up as the fourth part of the colour.
    EXPECT_TRUE(engine::writeField(app.world(), "SpriteWidget.alpha", "0.5"));
    EXPECT_EQ(engine::readField(app.world(), "SpriteWidget.color"), "RGBA(1, 0, 0, 0.5)");
}

TEST_F(WidgetKitTest, StretchToScreenCoversTheCanvasInTheChosenDirections) {
    engine::GameObject& object = make("flash");
    auto& sprite = object.addComponent<SpriteWidget>();
    sprite.rect = {100, 200, 50, 60};
    auto& stretch = object.addComponent<StretchToScreen>();
    // The sprite is stretched as soon as the component is added, before any frame.
    EXPECT_EQ(sprite.rect, (engine::Rect{0, 0, 1280, 720}));

    sprite.rect = {100, 200, 50, 60};
    stretch.vertical = false;
    runFrames(1);
    // With vertical off, x and width still follow the 1280 wide canvas, while y = 200 and height =
    // 60 stay as they were set.
    EXPECT_EQ(sprite.rect, (engine::Rect{0, 200, 1280, 60}));
}

TEST_F(WidgetKitTest, TheSlidersForegroundCoversItsValuesShareFromTheLeft) {
    engine::GameObject& bar = make("health bar");
    auto& fill = make("fill", &bar).addComponent<SpriteWidget>();
    auto& slider = bar.addComponent<SliderWidget>();
    slider.rect = {20, 30, 200, 10};
    slider.foreground = fill;
    slider.setValue(0.25f);
    // A quarter of the slider's 200 is 50; the fill takes its left edge, top and height from the
    // slider.
    EXPECT_EQ(fill.rect, (engine::Rect{20, 30, 50, 10}));
    // A value above 1 is cut to 1, so the fill cannot grow past the slider.
    slider.setValue(2);
    EXPECT_FLOAT_EQ(slider.value(), 1);
    EXPECT_FLOAT_EQ(fill.rect.width, 200);
    auto& label = make("label", &bar).addComponent<LabelWidget>();
    label.text = "62.5/100";
    EXPECT_EQ(engine::readField(app.world(), "LabelWidget.text"), "62.5/100");
}

TEST_F(WidgetKitTest, AChildFromATemplateSitsAtItsParentsPlaceOnItsLayer) {
    engine::GameObject& overlay = make("overlay");
    overlay.setLayer(5);
    overlay.transform().setPosition({100, 50, 0});
    // The template sets its own position, scale and rotation so that the checks can tell that
    // addChild resets them; the sprite it adds must survive.
    engine::Template arrow{"indicator", [](engine::GameObject& o) {
                               o.addComponent<SpriteWidget>().sprite = "arrow";
                               o.transform().setLocalPosition({9, 9, 9});
                               o.transform().setLocalScale({3, 3, 3});
                               o.transform().setLocalEulerAngles({0, 0, 40});
                           }};
    engine::GameObject* copy = addChild(overlay, arrow);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &overlay);
    EXPECT_EQ(overlay.child(overlay.childCount() - 1), copy);
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(copy->transform().localScale(), engine::Vector3::one());
    EXPECT_EQ(copy->transform().localRotation(), engine::Quaternion::identity());
    // A local position of zero puts the copy at its parent's place in the world.
    EXPECT_EQ(copy->transform().position(), (engine::Vector3{100, 50, 0}));
    EXPECT_EQ(copy->getComponent<SpriteWidget>()->sprite, "arrow");
    // A template with nothing in it yields null and not an empty child.
    EXPECT_EQ(addChild(overlay, engine::Template{}), nullptr);
}

}  // namespace
