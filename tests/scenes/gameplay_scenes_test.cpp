/*
 * Plays the gameplay scenes for twelve seconds each and expects no error line. Each row of runs()
 * gives a scene and three stored settings; the test stores them, opens the scene, lets the
 * cut-scene pass, dismisses the briefing when tutorial is 1 and then checks that the same scene is
 * still active.
 */
#include <string>
#include <vector>

#include "engine/services/stored_settings.h"
#include "gameplay/game_manager.h"
#include "scenes/build_scenes.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Prefs;

// The gameplay scenes run as a player reaches them, without an error line: through the cut-scene and
// the briefing into play, for each of their missions and, in the jungle, the training.
struct SceneRun {
    std::string scene;
    int tutorial;
    int levelNumber;
    int equipeItem;
};

class RealScenes : public AppTest, public ::testing::WithParamInterface<SceneRun> {
protected:
    RealScenes() { commando::addBuildScenes(app.scenes(), app.configuration()); }
};

TEST_P(RealScenes, RunWithoutAnErrorLine) {
    const SceneRun& run = GetParam();
    // Stored before the scene opens, so that its start-up code already finds them.
    Prefs::setInt("tutorial", run.tutorial);
    Prefs::setInt("LevelNumber", run.levelNumber);
    Prefs::setInt("EquipeItem", run.equipeItem);
    app.scenes().openNow(run.scene);
    runSeconds(10);
    auto* manager = app.world().findObjectOfType<commando::gameManager>();
    ASSERT_NE(manager, nullptr);
    if (run.tutorial == 1) {
        EXPECT_TRUE(manager->instructionPanel->activeSelf()) << "the briefing after the cut-scene";
        manager->okGotItInstructions();
    }
    runSeconds(2);
    EXPECT_EQ(app.scenes().active().name(), run.scene);
    const std::vector<std::string> errors = errorLines();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

std::vector<SceneRun> runs() {
    std::vector<SceneRun> all{{"hut testing", 0, 0, 4}};
    // Even missions carry item 3 and odd ones item 7; with the training row and the three desert
    // rows that makes nine runs.
    for (int mission = 0; mission < 5; ++mission) all.push_back({"hut testing", 1, mission, mission % 2 ? 7 : 3});
    for (int mission = 0; mission < 3; ++mission) all.push_back({"desert testing", 1, mission, 6});
    return all;
}

// A test name may not hold spaces and must be unique: mission 1 in the hut becomes
// hut_testing_mission_1.
INSTANTIATE_TEST_SUITE_P(Build, RealScenes, ::testing::ValuesIn(runs()), [](const auto& info) {
    std::string name = info.param.scene + (info.param.tutorial ? " mission " + std::to_string(info.param.levelNumber) : " training");
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

}  // namespace
