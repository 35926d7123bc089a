/*
 * Checks how scenes are loaded and what lives in them. The fixture registers two scenes as build
 * functions; a load request is carried out as frames run, calling the function and replacing the
 * objects of the old scene. Around that, the tests follow components through creation, start and
 * destruction, and cover searches, messages, template copies and fields reached by name.
 * SceneMarker is the probe: it counts its life-cycle calls and records the messages it answers.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

class SceneMarker : public Component {
    ENGINE_COMPONENT(SceneMarker)
public:
    int created = 0, destroyed = 0, started = 0;
    std::vector<std::string> received;
    SceneMarker() {
        // This answer reads its argument as a whole number, while the one below ignores what it is
        // sent.
        answer("GetDamage", [this](const Value& v) { received.push_back("GetDamage " + std::to_string(v.asInt())); });
        answer("showRateUsPanel", [this](const Value&) { received.push_back("showRateUsPanel"); });
    }
    void onCreated() override { ++created; }
    void onStarted() override { ++started; }
    void onDestroyed() override { ++destroyed; }
};

class Scenes : public AppTest {
protected:
    Scenes() {
        // The function passed here runs when the scene is opened, not on registration. The number
        // is the build index by which loadScene can also name the scene.
        app.scenes().add("menu", 1, [](Scene& scene) {
            scene.createObject("menu object").addComponent<SceneMarker>();
            GameObject& hidden = scene.createObject("hidden");
            // Tagged but inactive, so a search by tag has an object it must pass over.
            hidden.setActive(false);
            hidden.setTag("Enemy");
        });
        app.scenes().add("mission", 2, [](Scene& scene) { scene.createObject("mission object").setTag("levelManager"); });
    }
};

TEST_F(Scenes, LoadsTakeEffectAtTheEndOfTheFrameAndSurvivorsStay) {
    app.scenes().openNow("menu");
    SceneMarker* marker = app.world().find("menu object")->getComponent<SceneMarker>();
    // The Ref turns false once the component is destroyed, whereas the raw pointer must not be
    // used after the load.
    Ref<SceneMarker> markerRef = *marker;
    GameObject& keeper = make("keeper");
    dontDestroyOnLoad(keeper);

    // The request is held until the frame ends, so the old scene and its objects are still there
    // on the next lines.
    loadScene(2);
    EXPECT_EQ(activeScene().name(), "menu");
    EXPECT_TRUE(markerRef);
    runFrames(1);
    EXPECT_EQ(activeScene().name(), "mission");
    EXPECT_EQ(activeScene().buildIndex(), 2);
    EXPECT_FALSE(markerRef);
    EXPECT_NE(app.world().find("keeper"), nullptr);
    EXPECT_NE(findWithTag("levelManager"), nullptr);
    // The history starts with "test", the scene the fixture's run was already in.
    EXPECT_EQ(app.scenes().history(), (std::vector<std::string>{"test", "menu", "mission"}));
}

TEST_F(Scenes, AsyncLoadsRiseToNinetyPercentThenReplaceTheScene) {
    auto operation = loadSceneAsync("mission");
    std::vector<float> progress;
    // The bound of 6 ends the loop if the load never finishes. A normal load takes four frames:
    // progress is 0.3 after the first, 0.9 after the third and 1 on the fourth, when the scene is
    // replaced.
    for (int frame = 0; frame < 6 && !operation->isDone; ++frame) {
        runFrames(1);
        progress.push_back(operation->progress);
    }
    ASSERT_TRUE(operation->isDone);
    EXPECT_EQ(progress.size(), 4u);
    EXPECT_NEAR(progress[0], 0.3f, 1e-6);
    EXPECT_NEAR(progress[2], 0.9f, 1e-6);
    EXPECT_FLOAT_EQ(progress[3], 1.0f);
    EXPECT_EQ(activeScene().name(), "mission");
}

// A scene can be asked for by name or by index, and the error line gives whichever was used, with
// # before an index.
TEST_F(Scenes, UnknownScenesAreAnErrorLineAndNoLoad) {
    loadScene("nowhere");
    loadScene(42);
    runFrames(1);
    EXPECT_EQ(activeScene().name(), "test");
    EXPECT_TRUE(logged("Scene nowhere is not in the build"));
    EXPECT_TRUE(logged("Scene #42 is not in the build"));
}

TEST_F(Scenes, SceneComponentsAreCreatedWhenTheSceneIsBuiltAndStartedInTheNextFrame) {
    app.scenes().openNow("menu");
    SceneMarker* marker = app.world().find("menu object")->getComponent<SceneMarker>();
    EXPECT_EQ(marker->created, 1);
    EXPECT_EQ(marker->started, 0);
    runFrames(1);
    EXPECT_EQ(marker->started, 1);
    loadScene("mission");
    runFrames(1);
    EXPECT_EQ(app.world().find("menu object"), nullptr);
}

TEST_F(Scenes, SearchFindsActiveObjectsByTagNameAndType) {
    app.scenes().openNow("menu");
    EXPECT_EQ(findWithTag("Enemy"), nullptr);  // inactive
    EXPECT_NE(findObjectOfType<SceneMarker>(), nullptr);
    GameObject& parent = make("parent");
    make("first", &parent);
    make("second", &parent);
    EXPECT_EQ(parent.child(1)->name(), "second");
    // Children are numbered from 0 in the order they were made, so with two of them index 2 is the
    // first out of range. It gives null and an error line.
    EXPECT_EQ(parent.child(2), nullptr);
    EXPECT_TRUE(logged("Child index 2 is out of range for parent (2 children)"));
}

TEST_F(Scenes, MessagesReachActiveAnswerersAndReportMissingReceivers) {
    GameObject& object = make("target");
    SceneMarker& marker = object.addComponent<SceneMarker>();
    EXPECT_TRUE(object.sendMessage("GetDamage", 25));
    EXPECT_TRUE(object.sendMessage("showRateUsPanel", 0.5f));
    // DontRequireReceiver silences the error line, but the result still tells that nobody
    // answered.
    EXPECT_FALSE(object.sendMessage("nobody", {}, Delivery::DontRequireReceiver));
    EXPECT_TRUE(errorLines().empty());
    EXPECT_FALSE(object.sendMessage("nobody"));
    EXPECT_TRUE(logged("Message nobody sent to target has no receiver"));
    // An inactive object does not answer, so the list below still holds just the first two
    // messages.
    object.setActive(false);
    EXPECT_FALSE(object.sendMessage("GetDamage", 5, Delivery::DontRequireReceiver));
    EXPECT_EQ(marker.received, (std::vector<std::string>{"GetDamage 25", "showRateUsPanel"}));
}

TEST_F(Scenes, TemplatesBuildActiveCopiesWhoseComponentsAreCreatedOnce) {
    Template ball{"Ball", [](GameObject& o) {
                      o.addComponent<SceneMarker>();
                      o.setTag("Projectile");
                  }};
    GameObject* copy = instantiate(ball, {1, 2, 3});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Ball");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->getComponent<SceneMarker>()->created, 1);
    // A template without a build function gives null and an error line instead of an empty object.
    EXPECT_EQ(instantiate(Template{}), nullptr);
    EXPECT_TRUE(logged("Cannot copy an empty template"));
}

TEST_F(Scenes, ACopyKeepsTheActiveFlagOfItsTemplateAndIsCreatedWhenActivated) {
    Template held{"Held", [](GameObject& o) {
                      o.addComponent<SceneMarker>();
                      o.setActive(false);
                  }};
    GameObject* copy = instantiate(held, {4, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->activeInHierarchy());
    // The build function left the object inactive, so its component's creation waits for the
    // activation below.
    EXPECT_EQ(copy->getComponent<SceneMarker>()->created, 0);
    copy->setActive(true);
    EXPECT_EQ(copy->getComponent<SceneMarker>()->created, 1);
    EXPECT_EQ(copy->transform().position(), (Vector3{4, 0, 0}));
}

TEST_F(Scenes, AnAsyncLoadReplacedByALaterRequestFinishesWithIt) {
    struct Case {
        const char* name;
        std::function<void()> replace;
        // Frames counted from the replacing request: a plain load lands at the end of the next
        // one, an async load needs its own four.
        int framesToDone;
    };
    const std::vector<Case> cases = {
        {"by a plain load", [] { loadScene("mission"); }, 1},
        {"by another async load", [] { loadSceneAsync("mission"); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended in "mission", so going back to "test" ensures the final check
        // sees a real change of scene.
        app.scenes().openNow("test");
        auto first = loadSceneAsync("menu");
        // Gives the first load one frame of progress, so it is replaced midway.
        runFrames(1);
        c.replace();
        int frames = 0;
        while (!first->isDone && frames < 10) {
            runFrames(1);
            ++frames;
        }
        EXPECT_TRUE(first->isDone);
        EXPECT_TRUE(first->superseded);
        EXPECT_FLOAT_EQ(first->progress, 1.0f);
        EXPECT_EQ(frames, c.framesToDone);
        EXPECT_EQ(activeScene().name(), "mission");
    }
    // A replacing request for an unknown scene is refused: the first load goes on.
    auto kept = loadSceneAsync("menu");
    loadScene("nowhere");
    // Four frames are a whole async load, so the refused request cost the first one no time.
    runFrames(4);
    EXPECT_TRUE(kept->isDone);
    EXPECT_FALSE(kept->superseded);
    EXPECT_EQ(activeScene().name(), "menu");
}

}  // namespace

#include "engine/core/component_registry.h"

namespace {

class Scored : public engine::Component {
    ENGINE_COMPONENT(Scored)
public:
    int points = 3;
    float speed = 1.5f;
    std::string label = "x";
    engine::Ref<engine::GameObject> target;
    // Each field is listed under its member's name, which is the part after the dot in the paths
    // below, and the dump prints the fields in this order.
    void listFields(engine::FieldList& fields) override {
        COMMANDO_FIELD(fields, points);
        COMMANDO_FIELD(fields, speed);
        COMMANDO_FIELD(fields, label);
        COMMANDO_FIELD(fields, target);
    }
};

TEST_F(Scenes, FieldsAreReadAndWrittenByName) {
    auto& scored = make("scorer").addComponent<Scored>();
    make("goal");
    EXPECT_EQ(readField(app.world(), "Scored.points"), "3");
    EXPECT_EQ(readField(app.world(), "Scored.speed"), "1.5");
    EXPECT_TRUE(writeField(app.world(), "Scored.points", "12"));
    // A reference field is written and read as the name of the object it points to.
    EXPECT_TRUE(writeField(app.world(), "Scored.target", "goal"));
    EXPECT_EQ(scored.points, 12);
    EXPECT_EQ(readField(app.world(), "Scored.target"), "goal");
    // Text that is not a number is refused with an error line, and the dump below still shows 12.
    EXPECT_FALSE(writeField(app.world(), "Scored.points", "twelve"));
    EXPECT_EQ(readField(app.world(), "Scored.missing"), std::nullopt);
    EXPECT_EQ(readField(app.world(), "Nobody.points"), std::nullopt);
    EXPECT_TRUE(logged("Scored.points does not take the value twelve"));
    EXPECT_TRUE(logged("Scored has no field missing"));
    EXPECT_TRUE(logged("no Nobody in the loaded scenes"));
    std::string dump = dumpWorld(app.world());
    EXPECT_NE(dump.find("scorer\n  Scored\n    points = 12\n    speed = 1.5\n    label = x\n    target = goal\n"),
              std::string::npos)
        << dump;
}

}  // namespace
