/*
 * Checks when the hit marker's picture is enabled: from a hit on a living enemy until showSeconds
 * have passed, with each further hit starting the time again.
 */
#include "kit/shooter/hit_marker.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

class HitMarkerTest : public ShooterTest {
protected:
    HitMarkerTest() {
        make("registry").addComponent<kit::EnemyRegistry>();
        engine::GameObject& mark = make("hit mark");
        picture = &mark.addComponent<engine::Image>();
        mark.addComponent<kit::HitMarker>().showSeconds = 0.15f;
        runFrames(1);
    }
    engine::Image* picture = nullptr;
};

TEST_F(HitMarkerTest, AHitShowsTheMarkerForAMomentAndAHitOnTheDeadDoesNot) {
    EXPECT_FALSE(picture->enabled()) << "hidden until a hit";
    kit::EnemyCharacter& target = enemy({0, 0, 20});
    target.hitPoints = 100;
    runFrames(1);
    kit::HitLocation& body = *target.gameObject().getComponent<kit::HitLocation>();

    body.applyHit(10);
    EXPECT_TRUE(picture->enabled());
    runSeconds(0.1f);
    EXPECT_TRUE(picture->enabled());
    // The first hit alone would end at 0.15 s. This one, at 0.1 s, moves the end to 0.25 s, so the
    // picture still shows at 0.2 s and is hidden at 0.3 s.
    body.applyHit(10);  // a second hit shows it for the whole time again
    runSeconds(0.1f);
    EXPECT_TRUE(picture->enabled());
    runSeconds(0.1f);
    EXPECT_FALSE(picture->enabled());

    kit::killEnemy(target, false);
    EXPECT_TRUE(picture->enabled()) << "the killing hit is a hit";
    // Lets the killing hit's own marker run out first; otherwise the next check could not tell it
    // from a new one.
    runSeconds(0.3f);
    body.applyHit(10);
    EXPECT_FALSE(picture->enabled()) << "a shot at a dead enemy is not a hit";
    EXPECT_TRUE(errorLines().empty());
}

}  // namespace
