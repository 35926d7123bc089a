/*
 * Checks the loading screen's timed run, which lights one toggle after another and finally loads
 * the scene with build index 2. The fixture registers that scene, and makeScreen builds a bar of a
 * chosen length, so a short or empty bar can be tried as well as a full one. Progress is read by
 * counting lit toggles, loads from the scene history, and whether a run is still alive from the
 * scheduler. With toggle 0 lit at the start, toggle k follows after k * 0.5 s of game time.
 */
#include "frontend/loading_screen.h"

#include <algorithm>

#include "engine/ui/toggle.h"
#include "tests/support/app_fixture.h"

using commando::LoadingScript;
using engine::Toggle;

namespace {

class LoadingScriptTest : public AppTest {
protected:
    LoadingScriptTest() { app.scenes().add("next", 2, [](engine::Scene& scene) { scene.createObject("next scene"); }); }

    LoadingScript& makeScreen(int toggles) {
        engine::GameObject& screen = make("LoadingScreen");
        auto& loading = screen.addComponent<LoadingScript>();
        // The segments are added in bar order, since the run finds them by index. A count below
        // segmentCount leaves the later indices missing.
        for (int i = 0; i < toggles; ++i) loading.loadingToggle.push_back(make("Segment", &screen).addComponent<Toggle>());
        return loading;
    }
    // An empty reference counts as unlit instead of being dereferenced.
    static int lit(const LoadingScript& loading) {
        return static_cast<int>(std::count_if(loading.loadingToggle.begin(), loading.loadingToggle.end(),
                                              [](auto& t) { return t && t->isOn(); }));
    }
    // Counts entries in the history instead of looking at the active scene, so a second load of
    // the same scene would show.
    int loadsOfNext() {
        auto& history = app.scenes().history();
        return static_cast<int>(std::count(history.begin(), history.end(), "next"));
    }
};

TEST_F(LoadingScriptTest, LightsASegmentEveryHalfSecondAndLoadsBuildIndexTwoOnceAtTwentySeconds) {
    LoadingScript& loading = makeScreen(LoadingScript::segmentCount);
    runFrames(1);  // the screen starts: toggle 0 lit, the run begins
    EXPECT_EQ(lit(loading), 1);
    runSeconds(0.5f);
    EXPECT_TRUE(loading.loadingToggle[0]->isOn());
    EXPECT_TRUE(loading.loadingToggle[1]->isOn());
    EXPECT_FALSE(loading.loadingToggle[2]->isOn());
    runSeconds(19.0f);
    // Toggle 39, the last one, is lit at 39 * 0.5 = 19.5 s. The load needs one more wait and comes
    // at 20 s.
    EXPECT_EQ(lit(loading), 40);
    EXPECT_EQ(loadsOfNext(), 0);
    runSeconds(0.5f);
    EXPECT_EQ(engine::activeScene().buildIndex(), 2);
    runSeconds(5.0f);
    EXPECT_EQ(loadsOfNext(), 1);
}

TEST_F(LoadingScriptTest, StandsStillAtTimeScaleZero) {
    LoadingScript& loading = makeScreen(LoadingScript::segmentCount);
    engine::Time::setScale(0);
    runSeconds(5.0f);
    // Toggle 0 is lit at the start without a wait, so it shows even when game time stands still.
    EXPECT_EQ(lit(loading), 1);
}

TEST_F(LoadingScriptTest, AReactivatedScreenKeepsItsSegmentsAndTakesAnotherTwentySeconds) {
    LoadingScript& loading = makeScreen(LoadingScript::segmentCount);
    runFrames(1);
    runSeconds(5.0f);
    // Toggles 0 to 10 are lit after 5 s, since 10 * 0.5 = 5.
    EXPECT_EQ(lit(loading), 11);
    loading.gameObject().setActive(false);
    runSeconds(3.0f);
    EXPECT_EQ(lit(loading), 11);
    loading.gameObject().setActive(true);
    // The new run begins again at toggle 0 although 11 segments are already lit. If it had
    // resumed, the load would have come after 15 s instead of 20 s.
    runSeconds(19.9f);
    EXPECT_EQ(lit(loading), 40);
    EXPECT_EQ(loadsOfNext(), 0);
    runSeconds(0.2f);
    EXPECT_EQ(loadsOfNext(), 1);
}

TEST_F(LoadingScriptTest, DisablingOnlyTheComponentNeitherStopsNorDoublesTheRun) {
    LoadingScript& loading = makeScreen(LoadingScript::segmentCount);
    runFrames(1);
    runSeconds(2.0f);
    loading.setEnabled(false);
    runSeconds(1.0f);
    loading.setEnabled(true);
    runSeconds(1.0f);
    // Toggle 8 is lit at 4 s, which makes nine. A run paused during the disabled second would have
    // reached only 3 s and seven toggles.
    EXPECT_EQ(lit(loading), 9);  // 4 s after the start: one run, never paused
}

TEST_F(LoadingScriptTest, AnEmptyBarSaysSoOnce) {
    makeScreen(0);
    runSeconds(2.0f);
    EXPECT_EQ(log().count("LoadingScript on LoadingScreen has no loading toggle 0; the loading screen stops"), 1);
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(LoadingScriptTest, RunsBelongToTheObjectsActivationNotToTheComponentsFlag) {
    const std::string stops = "LoadingScript on LoadingScreen has no loading toggle 10; the loading screen stops";
    LoadingScript& loading = makeScreen(10);
    loading.loadingToggle[9]->setIsOn(false);
    runFrames(1);
    // Toggle 9 is lit at 4.5 s and the missing toggle 10 is met at 5 s, so 6 s covers the whole
    // run and its message.
    runSeconds(6.0f);  // the run lit all ten and stopped at the missing eleventh
    EXPECT_EQ(lit(loading), 10);
    EXPECT_EQ(log().count(stops), 1);
    EXPECT_EQ(app.scheduler().runningCount(), 0);

    loading.loadingToggle[9]->setIsOn(false);
    loading.setEnabled(false);
    loading.setEnabled(true);
    // A run started by the flag would need 5 s to reach the missing toggle, so after 3 s it would
    // still be counted by the scheduler.
    runSeconds(3.0f);
    EXPECT_EQ(app.scheduler().runningCount(), 0);  // no new run
    EXPECT_FALSE(loading.loadingToggle[9]->isOn());
    EXPECT_EQ(log().count(stops), 1);

    loading.gameObject().setActive(false);
    loading.gameObject().setActive(true);
    runSeconds(6.0f);  // a new activation: a new run, which lights the last one again
    EXPECT_TRUE(loading.loadingToggle[9]->isOn());
    EXPECT_EQ(log().count(stops), 2);
}

TEST_F(LoadingScriptTest, AShortBarStopsAtTheFirstMissingSegmentWithoutLoading) {
    LoadingScript& loading = makeScreen(10);
    runFrames(1);
    // Well past the 20 s of a full bar, so a load that ignored the missing segments would have
    // happened by now.
    runSeconds(30.0f);
    EXPECT_EQ(lit(loading), 10);
    EXPECT_EQ(loadsOfNext(), 0);
    EXPECT_TRUE(logged("LoadingScript on LoadingScreen has no loading toggle 10; the loading screen stops"));
}

}  // namespace

namespace {

TEST_F(LoadingScriptTest, ASegmentFoundOffIsPassedOverAndAnUnlitLastSegmentLoadsNothing) {
    LoadingScript& loading = makeScreen(LoadingScript::segmentCount);
    // Segment 5 refuses to stay lit: every later check finds its segment off.
    Toggle& stubborn = *loading.loadingToggle[5];
    // The listener undoes the switch while setIsOn is still being handled. The test of the new
    // value makes it react to switching on and not to its own switching off.
    stubborn.onValueChanged.addListener([&stubborn](bool on) {
        if (on) stubborn.setIsOn(false);
    });
    runFrames(1);
    runSeconds(3.0f);
    // Toggles 0 to 4 are lit by 2 s. Toggle 5 is tried at 2.5 s and goes straight off again, and
    // the ones behind it are not lit.
    EXPECT_EQ(lit(loading), 5);
    EXPECT_EQ(app.scheduler().runningCount(), 0);  // the run went through the rest without waiting
    runSeconds(20.0f);
    EXPECT_EQ(loadsOfNext(), 0);
}

}  // namespace
