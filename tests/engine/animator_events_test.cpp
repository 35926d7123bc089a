/*
 * Checks that an animator calls the operations named by a state's timed events as game time passes
 * them. A test plays a state, runs the app for some seconds, and reads the calls recorded by a
 * marker component. The marker sits on the animator's own object, where its answer to Switch also
 * looks the animator up.
 */
#include "engine/core/component_registry.h"
#include "engine/render/animator.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

// Answers the operations the animation events call, and records them.
class SkullMarker : public Component {
    ENGINE_COMPONENT(SkullMarker)
public:
    void onCreated() override {
        answer("AnimateSkullAnimation", [this](const Value& v) { calls.push_back("skull " + v.asString()); });
        answer("Switch", [this](const Value&) {
            calls.push_back("switch");
            getComponent<Animator>()->play("idle");
        });
    }
    std::vector<std::string> calls;
};

class AnimatorEvents : public AppTest {
protected:
    AnimatorEvents() {
        // A state gives its name, its length in seconds, whether it loops, and its events; an
        // event gives its moment, operation and text.
        animator.states = {
            {"kill", 1.5f, false, {{0.5f, "AnimateSkullAnimation", ""}, {1.5f, "AnimateSkullAnimation", "end"}}},
            {"pulse", 0.5f, true, {{0.1f, "AnimateSkullAnimation", "beat"}}},
            {"idle", 1, true, {}},
            {"switching", 1, false, {{0.2f, "Switch", ""}, {0.2f, "AnimateSkullAnimation", "after"}}},
        };
    }
    // Members are built in this order, so the object exists before its components, and the
    // animator before the constructor body fills in its states.
    GameObject& object = make("kill marker");
    SkullMarker& marker = object.addComponent<SkullMarker>();
    Animator& animator = object.addComponent<Animator>();
};

TEST_F(AnimatorEvents, EventsCallTheirOperationAsTheirMomentPassesInGameTime) {
    animator.play("kill");
    runSeconds(0.4f);
    EXPECT_TRUE(marker.calls.empty());
    runSeconds(0.2f);
    EXPECT_EQ(marker.calls, std::vector<std::string>{"skull "});
    EXPECT_TRUE(animator.isPlaying());
    // The total is now 2.1 s, past the length of 1.5 s, and the event at the very end must still
    // come once.
    runSeconds(1.5f);
    EXPECT_EQ(marker.calls, (std::vector<std::string>{"skull ", "skull end"}));  // the last moment counts
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 1);
    runSeconds(1);
    EXPECT_EQ(marker.calls.size(), 2u);  // held at its end
}

TEST_F(AnimatorEvents, ALoopingStateCallsItsEventsEveryRound) {
    animator.play("pulse");
    runSeconds(1.2f);  // rounds at 0.1, 0.6 and 1.1
    EXPECT_EQ(marker.calls, (std::vector<std::string>{"skull beat", "skull beat", "skull beat"}));
    EXPECT_TRUE(animator.isPlaying());
}

TEST_F(AnimatorEvents, AnEventThatPlaysAnotherStateEndsTheOldStatesCalls) {
    animator.play("switching");
    runSeconds(0.5f);
    // Both events are due at 0.2 s, but the first one's answer plays idle, so the second is
    // dropped with the state it belongs to.
    EXPECT_EQ(marker.calls, std::vector<std::string>{"switch"});
    EXPECT_EQ(animator.currentState(), "idle");
}

TEST_F(AnimatorEvents, TheSpeedScalesTheStatesTimeAndAnUnknownStateIsAnError) {
    animator.speed = 2;
    animator.play("kill");
    runSeconds(0.3f);  // 0.6 s into the state
    EXPECT_EQ(marker.calls, std::vector<std::string>{"skull "});
    EXPECT_EQ(readField(app.world(), "Animator.currentState"), "kill");
    animator.play("dance");
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Animator on kill marker has no state dance"});
    // The failed play also ends kill, which had not reached its end.
    EXPECT_FALSE(animator.isPlaying());
}

}  // namespace
