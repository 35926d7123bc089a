/*
 * Checks what a kill sets off on screen: a message to the marker object, a restart of the kill
 * pop-up and, for a head shot, of the second pop-up as well. Small counting components on those
 * objects record what reaches them. The last test hangs a picture under the marker and follows its
 * opacity through the fade.
 */
#include "kit/shooter/kill_feedback.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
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
        // One pop-up starts switched on and the other off, so the tests cover both restarting an
        // active object and showing a hidden one.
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
    // Setting up the objects may already have counted, so the checks compare with these starting
    // values. An object that is already on adds to its count only if it is switched off and on
    // again.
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
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

// The marker's picture shows at its own opacity, fades over the last fadeSeconds of its time and is
// hidden at the end with its opacity back, so the next kill shows it whole again.
TEST_F(KillFeedbackTest, TheMarkersPictureFadesOutAtTheEndOfItsTime) {
    // Added after the feedback's first frame, so the feedback has to find the marker's pictures
    // later than that for the fade to reach this one.
    engine::GameObject& picture = app.world().createObject("skull", &marker->gameObject());
    engine::Image& image = picture.addComponent<engine::Image>();
    image.color.a = 0.8f;
    kit::EnemyCharacter& one = enemy({0, 0, 20});
    kit::EnemyCharacter& two = enemy({5, 0, 20});
    runFrames(1);
    kit::killEnemy(one, false);
    runSeconds(1.0f);
    EXPECT_FLOAT_EQ(image.color.a, 0.8f) << "whole until the fade";
    runSeconds(0.3f);
    // Half of the picture's own 0.8, not of 1: the fade scales the opacity the picture came with.
    EXPECT_NEAR(image.color.a, 0.4f, 0.06f) << "half-way through the fade";
    runSeconds(0.3f);
    EXPECT_FALSE(picture.activeSelf());
    EXPECT_FLOAT_EQ(image.color.a, 0.8f);
    // The end of the time switched this object off, and MarkerCounter only counts messages, so the
    // test switches it on again itself.
    picture.setActive(true);
    kit::killEnemy(two, false);
    runSeconds(1.3f);
    // The fade from the second kill is under way here. With no frame between the third kill and
    // the check, the kill itself must put the opacity back to 0.8.
    kit::EnemyCharacter& three = enemy({9, 0, 20});
    runFrames(1);
    kit::killEnemy(three, false);
    EXPECT_FLOAT_EQ(image.color.a, 0.8f) << "a kill during the fade shows it whole again";
}

}  // namespace
