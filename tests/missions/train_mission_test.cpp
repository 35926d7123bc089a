/*
 * Exercises the train mission in a simulated desert scene: scenery that scrolls with game time, a
 * trigger that wakes the gate spawner once, and doors that animate for whoever walks in. Tests
 * open the scene through openTrain(), move bodies by setting their positions, and run physics
 * steps before looking for the effects of entering or leaving.
 */
#include "missions/train_mission.h"

#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/render_settings.h"
#include "missions/train_door.h"
#include "tests/missions/mission_scene.h"

namespace {

using commando::TrainMission;

class TrainMissionTest : public MissionSceneTest {
protected:
    // The train's trigger is a box on the mission's own object, at the origin.
    TrainMission& openTrain() {
        openMission(2, "desert testing");
        holdPlayerStill();
        TrainMission& train = mission<TrainMission>("Untagged");
        auto& box = train.gameObject().addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 2, 2};
        // skyRotation() reads its angle from this material, so a skybox must be in place before
        // frames run.
        engine::RenderSettings::current().skybox = engine::Material::create("desert sky");
        return train;
    }
    float skyRotation() { return engine::RenderSettings::current().skybox->getFloat("_Rotation"); }
};

// Both amounts follow game time: 10 s at 2 per second gives 20 for the rails, 10 s at 3 degrees
// gives 30 for the sky.
TEST_F(TrainMissionTest, AfterTenSecondsOfGameTimeTheRailsHaveScrolled20AndTheSky30DegreesAndPausedTheyStandStill) {
    TrainMission& train = openTrain();
    // From the start of the app run: the scene's frame above and whatever the fixture ran count too.
    const float start = engine::Time::time();
    runSeconds(10.0f - start);
    EXPECT_NEAR(engine::Time::time(), 10.0f, 1e-4);
    EXPECT_EQ(train.skybox->textureOffset("_MainTex").x, 0.0f);
    EXPECT_NEAR(train.skybox->textureOffset("_MainTex").y, 20.0f, 1e-3);
    EXPECT_NEAR(skyRotation(), 30.0f, 1e-3);

    engine::Time::setScale(0);
    runSeconds(5);
    EXPECT_NEAR(train.skybox->textureOffset("_MainTex").y, 20.0f, 1e-3);
    EXPECT_NEAR(skyRotation(), 30.0f, 1e-3);
    // Scrolling resumes from where it stopped: one more second gives 22. Had the five paused
    // seconds counted, it would read 32.
    engine::Time::setScale(1);
    runSeconds(1);
    EXPECT_NEAR(train.skybox->textureOffset("_MainTex").y, 22.0f, 1e-3);
}

TEST_F(TrainMissionTest, ThePlayerReachingTheTriggerStartsTheGateSpawnerOnce) {
    TrainMission& train = openTrain();
    walker("enemy walker", {0, 1, 0});
    runPhysicsSteps(3);
    EXPECT_FALSE(active("gate spawner")) << "only the player";
    putPlayer({0, 1, 0});
    runPhysicsSteps(1);
    EXPECT_TRUE(logged("Player Entered..."));
    EXPECT_TRUE(active("gate spawner"));
    EXPECT_FALSE(train.getComponent<engine::BoxCollider>()->enabled());
    // Hidden by hand so that a second start would be visible when the player leaves and comes
    // back.
    train.gateSpawner->setActive(false);
    putPlayer({0, 1, -100});
    runPhysicsSteps(2);
    putPlayer({0, 1, 0});
    runPhysicsSteps(2);
    EXPECT_EQ(log().count("Player Entered..."), 1);
    EXPECT_FALSE(active("gate spawner"));
}

TEST_F(TrainMissionTest, AnyoneWalkingThroughADoorPlaysItsAnimation) {
    openTrain();
    commando::trainDoor& door = zone<commando::trainDoor>("door", {10, 1, 0}, "Untagged", [](commando::trainDoor& d) {
        d.gameObject().addComponent<engine::Animator>().states = {{"!doorTrainAnimation", 1.5f, false, {}}};
    });
    engine::GameObject& enemy = walker("enemy walker", {10, 1, 0});
    runPhysicsSteps(1);
    EXPECT_TRUE(door.doorOpen);
    EXPECT_EQ(door.Anim->currentState(), "!doorTrainAnimation");
    enemy.transform().setPosition({10, 1, 50});
    runPhysicsSteps(1);
    EXPECT_FALSE(door.doorOpen);
    putPlayer({10, 1, 0});
    runPhysicsSteps(1);
    // One entry comes from the enemy and one from the player; closing the door adds none.
    EXPECT_EQ(door.Anim->history().size(), 2u) << "the player opens it as well";
    EXPECT_TRUE(errorLines().empty()) << (errorLines().empty() ? "" : errorLines().front());
}

}  // namespace
