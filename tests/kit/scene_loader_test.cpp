/*
 * Follows a scene change from the request, through a loading screen with a progress bar, to the
 * swap of scenes. loadScene() returns whether it accepted the request, shows the screen at once
 * and picks a tip and a background; later frames advance the bar until the new scene replaces the
 * old. Refused requests, a loader that survives the swap and the lookup of the active loader are
 * covered as well.
 */
#include "kit/scene_loader/scene_loader.h"

#include "engine/core/component_registry.h"
#include "tests/support/app_fixture.h"

using kit::SceneLoader;

namespace {

class SceneLoaderTest : public AppTest {
protected:
    SceneLoaderTest() {
        // The root object is evidence that the scene's build function ran, beyond the change of
        // the active scene's name.
        app.scenes().add("menu", 1, [](engine::Scene& scene) { scene.createObject("menu root"); });
        // The loader already exists here, since member initialisers run before this body, so the
        // tips and backgrounds must be read when a load starts and not when the component is
        // added.
        loader.tips = {"Aim for the head", "Reload behind cover"};
        loader.backgrounds = {"jungle", "desert"};
    }
    SceneLoader& loader = make("loader").addComponent<SceneLoader>();
};

TEST_F(SceneLoaderTest, ShowsItsScreenWhileTheBarFillsThenTheSceneReplacesTheCurrentOne) {
    ASSERT_NE(loader.screen(), nullptr);
    EXPECT_FALSE(loader.screen()->activeSelf());

    EXPECT_TRUE(loader.loadScene("menu"));
    EXPECT_TRUE(loader.screen()->activeInHierarchy());
    // Either tip is accepted, as the test does not fix which one is picked.
    EXPECT_TRUE(loader.tip()->text == "Aim for the head" || loader.tip()->text == "Reload behind cover");
    EXPECT_TRUE(loader.background()->sprite == "jungle" || loader.background()->sprite == "desert");

    // The load reports 0.3 more each frame up to 0.9, then the new scene replaces this one.
    std::vector<float> fills;
    for (int frame = 0; frame < 3; ++frame) {
        runFrames(1);
        fills.push_back(loader.progressBar()->fillAmount());
        EXPECT_EQ(app.scenes().active().name(), "test");
    }
    EXPECT_NEAR(fills[0], 0.0f, 1e-6);
    // The bar is scaled to the 0.9 at which the reports end, so 0.3 / 0.9 = 1/3 and 0.6 / 0.9 =
    // 2/3. It still stands at 0 in the first frame.
    EXPECT_NEAR(fills[1], 1.0f / 3, 1e-6);
    EXPECT_NEAR(fills[2], 2.0f / 3, 1e-6);
    runFrames(1);
    EXPECT_EQ(app.scenes().active().name(), "menu");
    EXPECT_NE(app.world().find("menu root"), nullptr);
    // The loader belonged to the replaced scene and went with it; references to it must not be
    // used after this point.
    EXPECT_EQ(app.world().find("loader"), nullptr);
}

TEST_F(SceneLoaderTest, ASecondRequestDuringALoadIsIgnoredWithAnOrdinaryLine) {
    app.scenes().add("other", 2, [](engine::Scene&) {});
    ASSERT_TRUE(loader.loadScene("menu"));
    EXPECT_FALSE(loader.loadScene("other"));
    EXPECT_TRUE(logged("Scene loader: already loading menu, request for other ignored"));
    EXPECT_TRUE(errorLines().empty());
    runFrames(4);
    EXPECT_EQ(app.scenes().history().back(), "menu");
    // Four more frames would be enough for "other" to load if the refused request had been queued.
    runFrames(4);
    EXPECT_EQ(app.scenes().active().name(), "menu");
}

TEST_F(SceneLoaderTest, ANameNotInTheBuildIsAnErrorAndLoadsNothing) {
    EXPECT_FALSE(loader.loadScene("Stroe"));
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Scene loader: scene Stroe is not in the build, nothing loaded"});
    // The name is checked before any state changes, so a refusal leaves the loader idle with its
    // screen hidden.
    EXPECT_FALSE(loader.loading());
    EXPECT_FALSE(loader.screen()->activeSelf());
    runFrames(5);
    EXPECT_EQ(app.scenes().active().name(), "test");
    // A good name afterwards still loads.
    EXPECT_TRUE(loader.loadScene("menu"));
}

TEST_F(SceneLoaderTest, ALoaderKeptAcrossLoadsHidesItsScreenAfterwardsAndLoadsAgain) {
    // A loader that outlives the swap must reset itself: a screen left on would cover the new
    // scene, and a loading flag left set would refuse the next request.
    engine::dontDestroyOnLoad(loader.gameObject());
    ASSERT_TRUE(loader.loadScene("menu"));
    // The swap comes in the fourth frame; the fifth gives the surviving loader time to finish.
    runFrames(5);
    EXPECT_EQ(app.scenes().active().name(), "menu");
    EXPECT_FALSE(loader.loading());
    EXPECT_FALSE(loader.screen()->activeSelf());
    app.scenes().add("other", 2, [](engine::Scene&) {});
    EXPECT_TRUE(loader.loadScene("other"));
    runFrames(5);
    EXPECT_EQ(app.scenes().active().name(), "other");
}

TEST_F(SceneLoaderTest, GameCodeFindsTheLoaderOfTheLoadedScenes) {
    EXPECT_EQ(SceneLoader::find(), &loader);
    loader.gameObject().setActive(false);
    // Only an active loader is found. Without one the result is null and an error is logged, so
    // callers need to check it.
    EXPECT_EQ(SceneLoader::find(), nullptr);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"There is no active scene loader in the loaded scenes"});
}

TEST_F(SceneLoaderTest, ItsStateReadsThroughTheInspector) {
    loader.loadScene("menu");
    // Two frames are mid-load, as the swap comes in the fourth, so the fields still describe a
    // load under way.
    runFrames(2);
    EXPECT_EQ(engine::readField(app.world(), "SceneLoader.loading"), "true");
    EXPECT_EQ(engine::readField(app.world(), "SceneLoader.sceneName"), "menu");
    EXPECT_EQ(engine::readField(app.world(), "SceneLoader.tips"), "[Aim for the head, Reload behind cover]");
}

}  // namespace
