/*
 * Plays through the training course: targets take damage, each one that falls raises a shared
 * counter, and the eighth ends the training after a delay. Every test calls openCourse first,
 * which opens the mission scene in training mode and adds the eight targets with their counter and
 * completion panel. Damage is then applied directly or by a real shot, and the results are read
 * from the counter text, the panels and the stored "tutorial" value.
 */
#include "gameplay/training_target.h"

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/stored_settings.h"
#include "engine/ui/text.h"
#include "kit/shooter/weapon.h"
#include "tests/gameplay/mission_fixture.h"

namespace {

using commando::BreakableObject;

// The training course of the mission scene, with eight targets in a row 10 m ahead of the start.
class BreakableObjectTest : public MissionTest {
protected:
    std::vector<BreakableObject*> targets;
    engine::GameObject* complete = nullptr;

    void openCourse() {
        // The scene must be open before the targets are made, since they refer to its skip button.
        open();  // "tutorial" is 0: the training
        engine::Text& counter = make("training counter").addComponent<engine::Text>();
        complete = &make("training complete");
        complete->setActive(false);
        for (int i = 0; i < 8; ++i) {
            engine::GameObject& o = make("target " + std::to_string(i));
            o.transform().setPosition({-50.0f + 2.0f * static_cast<float>(i), 1.6f, -40});
            // Kinematic, so gravity does not move a target out of place before it is hit.
            o.addComponent<engine::Rigidbody>().isKinematic = true;
            o.addComponent<engine::BoxCollider>();
            auto& t = o.addComponent<BreakableObject>();
            t._enemyCountTxt = counter;
            t.trainingCompletePanel = *complete;
            t.skipTutorialButton = object("skip tutorial button");
            targets.push_back(&t);
        }
        runFrames(1);
    }
    std::string counter() { return text("training counter"); }
};

TEST_F(BreakableObjectTest, ATargetFallsOnTheHitThatEmptiesItAndCountsOnce) {
    openCourse();
    EXPECT_EQ(counter(), "0/8");
    BreakableObject& t = *targets[0];
    // The target starts with 150 hit points: 100 leaves 50, so nothing is counted, and 60 more
    // takes it to -10.
    t.ApplyDamage(100);
    EXPECT_EQ(counter(), "0/8");
    t.ApplyDamage(60);
    EXPECT_FLOAT_EQ(t.hitPoints, -10);
    EXPECT_EQ(counter(), "1/8");
    EXPECT_FLOAT_EQ(t.getComponent<engine::Rigidbody>()->mass, 10);
    t.ApplyDamage(500);
    // The count belongs to the class, not to one target, so a repeated hit would inflate the
    // shared total.
    EXPECT_EQ(BreakableObject::enemyCount, 1);
    EXPECT_FLOAT_EQ(t.hitPoints, -10) << "below 1 hit point it takes no more damage";

    BreakableObject& worn = *targets[1];
    // Half a point is above zero but below the limit of 1, so the hit is ignored and the target is
    // never counted.
    worn.hitPoints = 0.5f;
    worn.ApplyDamage(10);
    EXPECT_FLOAT_EQ(worn.hitPoints, 0.5f);
    EXPECT_EQ(counter(), "1/8");
}

TEST_F(BreakableObjectTest, TheKitsShotsReachTheTarget) {
    openCourse();
    kit::Weapon& gun = weapon(0);
    gun.damage = 200;
    // Fired 5 m in front of target 0, at its height and straight along z, so the ray meets its
    // collider.
    gun.fire({-50, 1.6f, -45}, {0, 0, 1});
    EXPECT_EQ(counter(), "1/8");
}

TEST_F(BreakableObjectTest, TheEighthTargetEndsTheTrainingTwoSecondsLater) {
    openCourse();
    // Exactly 150 brings a target to 0, which is enough to count it.
    for (int i = 0; i < 7; ++i) targets[static_cast<std::size_t>(i)]->ApplyDamage(150);
    EXPECT_TRUE(active("skip tutorial button"));
    targets[7]->ApplyDamage(150);
    EXPECT_EQ(counter(), "8/8");
    EXPECT_FALSE(active("skip tutorial button"));
    // Checks both sides of the two-second delay: nothing has changed at 1.9 s, and everything has
    // by 2.1 s.
    runSeconds(1.9f);
    EXPECT_FALSE(complete->activeSelf());
    EXPECT_EQ(engine::Prefs::getInt("tutorial"), 0);
    runSeconds(0.2f);
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_FALSE(active("cross-hair"));
    EXPECT_EQ(engine::Prefs::getInt("tutorial"), 1);
}

}  // namespace
