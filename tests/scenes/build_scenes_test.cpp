/*
 * Opens the scenes of the build list in a running app and checks what they hold. The fixture wraps
 * each scene's builder so that the written text of the scene lands in a map under its name; the
 * round-trip test opens the scenes by index, parses that text, builds it into a second scene and
 * compares the two texts. The other tests check the names and indexes of the list, and the loading
 * scene's bar and advert placements, once with the fixture's configuration and once with a value
 * set in the options.
 */
#include "scenes/build_scenes.h"

#include "engine/scene_file/scene_file.h"
#include "engine/scene_file/scene_file_writer.h"
#include "engine/ui/toggle.h"
#include "frontend/loading_screen.h"
#include "services/ad_placement.h"
#include "tests/support/app_fixture.h"

namespace {

class BuildScenes : public AppTest {
protected:
    // The build's scenes with each one's text written back right after it is built.
    void addWritingBack() {
        // The builder runs later, when its scene is opened, so it takes copies of build and name
        // and does not depend on the loop's variable.
        for (commando::BuildScene& scene : commando::buildList(app.configuration()))
            app.scenes().add(scene.name, scene.buildIndex, [this, build = scene.build, name = scene.name](engine::Scene& into) {
                build(into);
                // Taken at the end of the builder, so the text is of the scene as built; opening
                // the same scene again overwrites its entry.
                written[name] = engine::writeSceneFile(into);
            });
    }
    // Scene name to text, filled as scenes are opened and not when they are added.
    std::map<std::string, std::string> written;
};

TEST_F(BuildScenes, TheBuildListGivesTheScenesByIndex) {
    std::vector<std::pair<std::string, int>> scenes;
    for (const commando::BuildScene& scene : commando::buildList(app.configuration()))
        scenes.emplace_back(scene.name, scene.buildIndex);
    EXPECT_EQ(scenes, (std::vector<std::pair<std::string, int>>{
                          {"Start", 0}, {"Store", 1}, {"hut testing", 2}, {"desert testing", 3}, {"Swipe Store", 4},
                          {"loading demo", 5}, {"damage test", 6}, {"utilities test", 7}}));
    EXPECT_TRUE(errorLines().empty());
}

// Every scene of the repository loads without an error line, and written back and read again it
// builds the same objects and values.
TEST_F(BuildScenes, EverySceneLoadsCleanlyAndReadsBackTheSame) {
    addWritingBack();
    const int sceneCount = static_cast<int>(commando::buildList(app.configuration()).size());
    ASSERT_GE(sceneCount, 6);
    for (int index = 0; index < sceneCount; ++index) {
        app.scenes().openNow(index);
        const std::string name = app.scenes().active().name();
        // A name that was never written gets an empty string from operator[], which the next check
        // catches.
        const std::string first = written[name];
        ASSERT_FALSE(first.empty()) << name;
        engine::SceneFileReader reader = commando::sceneFileReader(app.configuration());
        auto again = engine::parseSceneFile(name + " written back", first);
        // Indexes from 50 up stay clear of the build's own. The builder holds this iteration's
        // locals by reference, so it may run only in the openNow below.
        app.scenes().add(name + " again", 50 + index, [&](engine::Scene& into) {
            EXPECT_EQ(reader.build(*again, into), 0);
            std::string text = engine::writeSceneFile(into);
            // The second scene's name is six characters longer and is part of its text. Putting
            // the first name back, for example "Store" over the 11 characters of "Store again",
            // leaves only real differences to compare.
            text.replace(text.find(name + " again"), name.size() + 6, name);
            EXPECT_EQ(text, first) << name;
        });
        app.scenes().openNow(name + " again");
    }
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(BuildScenes, TheDemoSceneHasTheBarInOrderAndThePlacementsOfTheConfiguration) {
    commando::addBuildScenes(app.scenes(), app.configuration());
    app.scenes().openNow("loading demo");
    auto* loading = app.world().findObjectOfType<commando::LoadingScript>();
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->loadingToggle.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        engine::Toggle* segment = loading->loadingToggle[static_cast<std::size_t>(i)].get();
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->gameObject().name(), "Segment " + std::to_string(i));
        // Segments are 26 wide at steps of 30, which leaves a gap of 4: segment 3 starts at 130
        // and the last, 39, at 1210.
        EXPECT_EQ(segment->rect, (engine::Rect{40.0f + 30.0f * static_cast<float>(i), 600, 26, 20}));
    }
    auto* ads = app.world().findObjectOfType<commando::AdsScript>();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->Banner_Ad, "placement-banner-0001");
    EXPECT_EQ(ads->Heyzap_Ad, "placement-second-video-0001");
}

TEST(BuildScenesConfiguration, APlacementOfTheConfigurationFileReachesTheScene) {
    engine::AppOptions options;
    // Has to be set before the app is made, because the options are moved into it.
    options.configuration.set("adPlacementBanner", "banner from the file");
    engine::App app(std::move(options));
    commando::addBuildScenes(app.scenes(), app.configuration());
    app.scenes().openNow("loading demo");
    EXPECT_EQ(app.world().findObjectOfType<commando::AdsScript>()->Banner_Ad, "banner from the file");
}

}  // namespace
