/*
 * Walks a collider into the trigger that ends jungle mission 2 and follows what happens from
 * there. The unlock, the cut-scene and the camera changes come with the physics step that notices
 * the player; the panel, the reward, the ads and the silence come 2.5 s of game time later. Coins,
 * progress and kill counts are shared state that the fixture sets before the trigger can fire.
 */
#include "missions/ending_cutscene.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/missions/mission_fixture.h"

namespace {

using commando::EndingCutsceneScript;
using commando::gameManager;
using engine::Prefs;

// Jungle mission 2 at its end: the ending trigger far from the player, the cut-scene, its flight and
// the fade overlay.
class EndingCutsceneTest : public MissionPanelsTest {
protected:
    EndingCutsceneTest() {
        Prefs::setInt("Coins", 10);
        Prefs::setInt("Level Completed", 2);
        openMission(2);
        engine::GameObject& trigger = make("ending trigger");
        // A kinematic body is not moved by gravity or collisions, so the player stays away from
        // the trigger until a test moves it there.
        object("player").getComponent<engine::Rigidbody>()->isKinematic = true;
        object("player").transform().setPosition({-300, 0, -300});
        // The trigger is switched off while it is put together and on again at the end of the
        // constructor, so the script does not start before its references are set.
        trigger.setActive(false);
        trigger.transform().setPosition({100, 0, 100});
        trigger.addComponent<engine::BoxCollider>().isTrigger = true;
        make("ending cut-scene").setActive(false);
        auto& flight = make("ending flight").addComponent<kit::FlythroughCamera>();
        flight.positions = {{0, 0, 0}, {0, 0, 100}};
        // One leg of 20 s, far longer than the 2.5 s wait, so the flight is still under way when
        // the ending has to pause it.
        flight.durations = {20};
        ending = &trigger.addComponent<EndingCutsceneScript>();
        wire(*ending);
        ending->endingCutScene = object("ending cut-scene");
        ending->flythroughManager = flight;
        ending->screenFaderRef = make("fade overlay").addComponent<kit::ScreenFader>();
        trigger.setActive(true);
        // Two head shots at 20 coins and six kills at 10 give the 40 and 60 that are paid on top
        // of the base of 300.
        gameManager::headSots = 2;
        gameManager::deathCount = 6;
    }
    // The overlap is noticed by the physics step, not by setting the position, so one step has to
    // run.
    void enter(engine::GameObject& who) {
        who.transform().setPosition({100, 0, 100});
        runPhysicsSteps(1);
    }

    EndingCutsceneScript* ending = nullptr;
};

TEST_F(EndingCutsceneTest, EnteringUnlocksAtOnceAndThePanelAndRewardComeTwoAndAHalfSecondsLaterAfterAnyPause) {
    enter(object("player"));
    EXPECT_EQ(Prefs::getInt("Level Completed"), 3) << "raised at once";
    EXPECT_EQ(Prefs::getInt("Coins"), 10) << "paid only with the panel";
    EXPECT_TRUE(active("ending cut-scene"));
    EXPECT_FALSE(active("controls canvas"));
    EXPECT_FLOAT_EQ(farClip("fps camera"), 100);
    EXPECT_FLOAT_EQ(farClip("weapon camera"), 15);
    EXPECT_TRUE(object("fade overlay").getComponent<kit::ScreenFader>()->fading());

    // The wait counts game time: 5 s at scale 0 add nothing to it, though they are twice its
    // length.
    engine::Time::setScale(0);  // paused during the wait
    runSeconds(5);
    EXPECT_FALSE(active("complete panel"));
    engine::Time::setScale(1);
    // 2.3 s is just short of the wait, and the 0.3 s added below end just past it, which pins the
    // 2.5 s from both sides.
    runSeconds(2.3f);
    EXPECT_FALSE(active("complete panel"));
    EXPECT_EQ(volume(), 1.0f);
    runSeconds(0.3f);
    EXPECT_TRUE(active("complete panel"));
    // The 10 coins from the start plus the reward of 400, paid a single time.
    EXPECT_EQ(Prefs::getInt("Coins"), 10 + 300 + 40 + 60);
    EXPECT_EQ(rewardTexts(), (std::vector<std::string>{"300", "40", "60", "400"}));
    EXPECT_FALSE(active("cross-hair"));
    EXPECT_TRUE(active("ammo")) << "only the touch controls are hidden";
    EXPECT_TRUE(object("ending flight").getComponent<kit::FlythroughCamera>()->paused());
    EXPECT_FALSE(active("fade overlay"));
    EXPECT_EQ(kit::AdSdk::current().entryPointCount("ShowAdOnLevelCompleteOrPause"), 1);
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_TRUE(errorLines().empty()) << (errorLines().empty() ? "" : errorLines().front());
}

TEST_F(EndingCutsceneTest, ANonPlayerColliderEnteringDoesNothing) {
    // The enemy has a collider and a kinematic body, so it can set off the trigger like the
    // player; it is who entered that must make the difference.
    engine::GameObject& enemy = make("enemy");
    enemy.addComponent<engine::CapsuleCollider>();
    enemy.addComponent<engine::Rigidbody>().isKinematic = true;
    enter(enemy);
    // Longer than the 2.5 s wait, so an ending started by mistake would have shown its panel by
    // now.
    runSeconds(3);
    EXPECT_EQ(Prefs::getInt("Level Completed"), 2);
    EXPECT_FALSE(active("ending cut-scene"));
    EXPECT_FALSE(active("complete panel"));
    EXPECT_TRUE(active("controls canvas"));
}

}  // namespace
