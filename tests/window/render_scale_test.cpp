#include "app/window/render_scale.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

using commando::window::RenderScale;

constexpr double ms = 0.001;

// Times `drawings` drawings of `seconds` each.
void drawings(RenderScale& scale, int count, double seconds) {
    for (int i = 0; i < count; ++i) scale.drawingTook(seconds);
}

TEST(RenderScale, StaysWhereItIsPinnedWhateverTheDrawingsTake) {
    RenderScale scale;
    EXPECT_FALSE(scale.automatic());
    drawings(scale, 100, 60 * ms);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    scale.pin(0.7f);
    drawings(scale, 100, 60 * ms);
    EXPECT_FLOAT_EQ(scale.scale(), 0.7f);
    scale.pin(0.1f);
    EXPECT_FLOAT_EQ(scale.scale(), 0.25f);
    scale.pin(3.0f);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    scale.pin(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, AutomaticStepsDownAsFarAsThePixelsCostSuggestButNotBelowTheLowest) {
    struct Case {
        double drawing;
        float after;  // the share after one measure from full
    } cases[] = {
        {14 * ms, 0.8f},   // just over: sqrt(10.8 / 14) of full, to the tenth below
        {30 * ms, 0.6f},   // twice the budget: about 0.6
        {200 * ms, 0.5f},  // hopeless: the lowest
    };
    for (const Case& c : cases) {
        RenderScale scale;
        scale.pin(std::nullopt);
        drawings(scale, RenderScale::measured - 1, c.drawing);
        EXPECT_FLOAT_EQ(scale.scale(), 1.0f) << "no choice before a measure is complete";
        drawings(scale, 1, c.drawing);
        EXPECT_FLOAT_EQ(scale.scale(), c.after) << c.drawing;
    }
    RenderScale scale;
    scale.pin(std::nullopt);
    drawings(scale, RenderScale::measured * 20, 200 * ms);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::lowest);
}

TEST(RenderScale, AutomaticIgnoresAFewSlowDrawingsAndClimbsBackATenthAtATimeWhenThereIsRoom) {
    RenderScale scale;
    scale.pin(std::nullopt);
    drawings(scale, RenderScale::measured - 3, 8 * ms);
    drawings(scale, 3, 80 * ms);  // a texture's upload, a scene's first frame
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);

    drawings(scale, RenderScale::measured, 40 * ms);
    ASSERT_FLOAT_EQ(scale.scale(), 0.5f);
    drawings(scale, RenderScale::measured, 5 * ms);
    EXPECT_FLOAT_EQ(scale.scale(), 0.6f);
    drawings(scale, RenderScale::measured, 10 * ms);  // within the budget, without room for more
    EXPECT_FLOAT_EQ(scale.scale(), 0.6f);
    drawings(scale, RenderScale::measured * 10, 5 * ms);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);

    scale.pin(0.5f);
    scale.pin(std::nullopt);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f) << "made automatic again, it starts from full";
}

}  // namespace
