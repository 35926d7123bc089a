#include "app/window/render_scale.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

using commando::window::RenderScale;

constexpr double ms = 0.001;

// A machine whose drawing takes a fixed time and a time for the world's pixels, which goes with the
// square of the share they are drawn at.
struct Machine {
    double fixed, pixels;  // seconds, the pixels' at full resolution
    double drawing(float share) const { return fixed + pixels * share * share; }
};

// Times `measures` measures of drawings on the machine, each at the share chosen at the time.
void draw(RenderScale& scale, const Machine& machine, int measures) {
    for (int i = 0; i < measures * RenderScale::measured; ++i) scale.drawingTook(machine.drawing(scale.scale()));
}

RenderScale automatic() {
    RenderScale scale;
    scale.pin(std::nullopt);
    return scale;
}

TEST(RenderScale, StaysWhereItIsPinnedWhateverTheDrawingsTake) {
    RenderScale scale;
    EXPECT_FALSE(scale.automatic());
    draw(scale, {60 * ms, 0}, 10);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    scale.pin(0.7f);
    draw(scale, {60 * ms, 0}, 10);
    EXPECT_FLOAT_EQ(scale.scale(), 0.7f);
    scale.pin(0.1f);
    EXPECT_FLOAT_EQ(scale.scale(), 0.25f);
    scale.pin(3.0f);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    scale.pin(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

// Bound by its pixels, the drawing comes within the budget at the highest share that does it, or
// at the lowest share when none does.
TEST(RenderScale, AMachineBoundByItsPixelsStepsDownUntilItsDrawingFits) {
    const struct {
        Machine machine;
        float settled;
    } cases[] = {
        {{2 * ms, 13 * ms}, 0.8f},   // 15 ms at full: 0.8 at once (10.3 ms)
        {{4 * ms, 26 * ms}, 0.5f},   // 30 ms: about 0.6 at once, then a tenth more
        {{4 * ms, 200 * ms}, 0.5f},  // hopeless: the lowest, never below
    };
    for (const auto& c : cases) {
        RenderScale scale = automatic();
        draw(scale, c.machine, 1);
        EXPECT_LT(scale.scale(), 1.0f) << "one measure is enough to step down";
        draw(scale, c.machine, 20);
        EXPECT_FLOAT_EQ(scale.scale(), c.settled) << c.machine.pixels;
    }
}

// A frame bound by something else gains little from fewer pixels: the step down is taken back, and
// tried again only after a while.
TEST(RenderScale, AStepDownThatSavesLittleIsTakenBackAndTriedAgainLater) {
    RenderScale scale = automatic();
    const Machine triangles{22 * ms, 3 * ms};
    draw(scale, triangles, 1);
    ASSERT_LT(scale.scale(), 1.0f);
    draw(scale, triangles, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    draw(scale, triangles, RenderScale::retryAfter - 2);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f) << "no new try before its time";
    draw(scale, triangles, 2);
    EXPECT_LT(scale.scale(), 1.0f) << "tried again";
    draw(scale, triangles, 1);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, AFewSlowDrawingsChangeNothingAndTheShareClimbsBackATenthAtATimeWhenThereIsRoom) {
    RenderScale scale = automatic();
    for (int i = 0; i < RenderScale::measured - 3; ++i) scale.drawingTook(8 * ms);
    for (int i = 0; i < 3; ++i) scale.drawingTook(80 * ms);  // a texture's upload, a scene's first frame
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);

    draw(scale, {2 * ms, 200 * ms}, 5);
    ASSERT_FLOAT_EQ(scale.scale(), 0.5f);
    draw(scale, {1 * ms, 10 * ms}, 1);  // a lighter view: 3.5 ms at 0.5
    EXPECT_FLOAT_EQ(scale.scale(), 0.6f);
    draw(scale, {1 * ms, 10 * ms}, 10);  // 9.1 ms at 0.9: within the budget, without room for more
    EXPECT_FLOAT_EQ(scale.scale(), 0.9f);
    draw(scale, {1 * ms, 5 * ms}, 10);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);

    scale.pin(0.5f);
    scale.pin(std::nullopt);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f) << "made automatic again, it starts from full";
}

}  // namespace
