#include "kit/shooter/kill_feedback.h"

#include "engine/core/game_object.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

// Stands in for the kill-marker animation's receiver: counts the messages it is sent.
class MarkerCounter : public engine::Component {
    ENGINE_COMPONENT(MarkerCounter)
public:
    int shown = 0;
    void onCreated() override {
        answer("ShowKill", [this](const engine::Value&) { ++shown; });
    }
};

// Counts how often its object is switched on.
class ActivationCounter : public engine::Component {
    ENGINE_COMPONENT(ActivationCounter)
public:
    int enabledCount = 0;
    void onEnabled() override { ++enabledCount; }
};

class KillFeedbackTest : public ShooterTest {
protected:
    KillFeedbackTest() {
        make("registry").addComponent<kit::EnemyRegistry>();
        engine::GameObject& markerObject = make("marker");
        marker = &markerObject.addComponent<MarkerCounter>();
        engine::GameObject& kill = make("kill pop-up");
        killPopUp = &kill.addComponent<ActivationCounter>();
        engine::GameObject& head = make("head pop-up");
        headPopUp = &head.addComponent<ActivationCounter>();
        head.setActive(false);
        auto& feedback = make("feedback").addComponent<kit::KillFeedback>();
        feedback.marker = markerObject;
        feedback.markerMessage = "ShowKill";
        feedback.killPopUp = kill;
        feedback.headShotPopUp = head;
        runFrames(1);
    }
    MarkerCounter* marker = nullptr;
    ActivationCounter* killPopUp = nullptr;
    ActivationCounter* headPopUp = nullptr;
};

TEST_F(KillFeedbackTest, EveryKillShowsTheMarkerAndRestartsThePopUpsHeadShotsBoth) {
    kit::EnemyCharacter& first = enemy({0, 0, 20});
    kit::EnemyCharacter& second = enemy({5, 0, 20});
    runFrames(1);
    const int killStarts = killPopUp->enabledCount;
    const int headStarts = headPopUp->enabledCount;

    kit::killEnemy(first, false);
    EXPECT_EQ(marker->shown, 1);
    EXPECT_EQ(killPopUp->enabledCount, killStarts + 1) << "an active pop-up restarts";
    EXPECT_EQ(headPopUp->enabledCount, headStarts);
    EXPECT_FALSE(headPopUp->gameObject().activeSelf());

    kit::killEnemy(second, true);
    EXPECT_EQ(marker->shown, 2);
    EXPECT_EQ(killPopUp->enabledCount, killStarts + 2);
    EXPECT_EQ(headPopUp->enabledCount, headStarts + 1);
    EXPECT_TRUE(headPopUp->gameObject().activeSelf());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(KillFeedbackTest, AHiddenMarkerIsNotSentTheMessage) {
    kit::EnemyCharacter& one = enemy({0, 0, 20});
    runFrames(1);
    marker->gameObject().setActive(false);
    kit::killEnemy(one, false);
    EXPECT_EQ(marker->shown, 0);
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

}  // namespace
