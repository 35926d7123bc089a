/*
 * Checks that scenery pieces slide back along their parent's z axis, come round to the front when
 * they pass the back end, and stop while time is paused. The fixture builds a band 100 long, so
 * local z runs from -50 up to, but not including, 50.
 */
#include "missions/passing_scenery.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/support/app_fixture.h"

namespace {

class PassingSceneryTest : public AppTest {
protected:
    PassingSceneryTest() {
        band.transform().setPosition({-120, 0, 0});
        scroller = &band.addComponent<commando::PassingScenery>();
        scroller->speed = 10;
        scroller->length = 100;
        rock.transform().setLocalPosition({9, 0, -45});
        palm.transform().setLocalPosition({-12, 0, 30});
    }
    // Declared before its children, since members are initialised in this order and both children
    // take its address.
    engine::GameObject& band = make("Passing Desert");
    engine::GameObject& rock = app.world().createObject("Rock", &band);
    engine::GameObject& palm = app.world().createObject("Palm", &band);
    commando::PassingScenery* scroller = nullptr;
};

TEST_F(PassingSceneryTest, MovesItsChildrenBackAndBringsThemRoundAheadAndStandsStillWhilePaused) {
    runSeconds(1);
    // 10 m back: the rock went past the back end (-50) and came round to the front, 100 m on.
    EXPECT_NEAR(rock.transform().localPosition().z, 45, 0.3f);
    // The palm stays inside the band: 30 - 10 = 20, with no wrap.
    EXPECT_NEAR(palm.transform().localPosition().z, 20, 0.3f);
    EXPECT_FLOAT_EQ(rock.transform().localPosition().x, 9);
    engine::Time::setScale(0);
    const float paused = palm.transform().localPosition().z;
    runSeconds(1);
    EXPECT_EQ(palm.transform().localPosition().z, paused);
}

TEST_F(PassingSceneryTest, AFarStepStillLandsWithinTheBand) {
    // At 60 frames a second one step is about 166,667 units, over a thousand band lengths, so
    // adding the length once would not bring a piece back.
    scroller->speed = 1e7f;
    runFrames(3);
    for (engine::GameObject* piece : {&rock, &palm}) {
        EXPECT_GE(piece->transform().localPosition().z, -50);
        EXPECT_LT(piece->transform().localPosition().z, 50);
    }
}

}  // namespace
