/*
 * Checks when the engine calls a component's hooks: their order within a frame, the effect of
 * activating, enabling and destroying, and what happens when a hook throws. Recorder components
 * append their hooks to one shared list, which the tests compare with the expected order after
 * running frames. The list outlives a single test, so it has to be emptied before each one. Other
 * components count their updates instead.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

// Shared by all recorders, so that calls on different objects keep their order relative to each
// other.
std::vector<std::string> calls;

// Records every hook it receives as "name:hook".
class LifecycleRecorder : public Component {
    ENGINE_COMPONENT(LifecycleRecorder)
public:
    std::string label;
    explicit LifecycleRecorder(std::string l) : label(std::move(l)) {}

    void note(const std::string& hook) { calls.push_back(label + ":" + hook); }
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onStarted() override {
        note("started");
        // Each sequence runs up to its first wait and adds nothing to the list yet; the first
        // "sequence" entry comes one frame later, the first "endOfFrame" in this same frame.
        startSequence(everyFrame());
        startSequence(atEndOfFrame());
    }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onGui() override { note("gui"); }
    void physicsStep() override { note("physics"); }
    void onDisabled() override { note("disabled"); }
    void onDestroyed() override { note("destroyed"); }

    // Has no end of its own: the co_await is what hands control back in each round, and without it
    // the loop would never return.
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            note("sequence");
        }
    }
    Sequence atEndOfFrame() {
        for (;;) {
            co_await endOfFrame();
            note("endOfFrame");
        }
    }
};

class Lifecycle : public AppTest {
protected:
    Lifecycle() { calls.clear(); }
};

TEST(LifecycleOrder, HooksFireInTheFrameOrder) {
    // This test uses TEST, not the fixture, so nothing has emptied the list for it.
    calls.clear();
    // 0.025 s frames give one physics step in the first frame, then one or two later.
    AppOptions options;
    options.frameTime = 0.025f;
    App run(std::move(options));
    run.scenes().add("s", 0, [](Scene& scene) {
        scene.createObject("a").addComponent<LifecycleRecorder>("a");
        scene.createObject("b").addComponent<LifecycleRecorder>("b");
    });
    run.scenes().openNow("s");
    run.frame();
    run.frame();
    LifecycleRecorder* a = run.world().find("a")->getComponent<LifecycleRecorder>();
    // Both calls take effect at once, between frames; the component keeps its sequences and is not
    // started a second time.
    a->setEnabled(false);
    a->setEnabled(true);
    run.world().find("b")->setActive(false);
    run.world().destroy(*run.world().find("a"));
    run.frame();

    const std::vector<std::string> expected = {
        // Scene built: created and enabled, object by object.
        "a:created", "a:enabled", "b:created", "b:enabled",
        // Frame 1: started, physics step, update, (sequences just started wait), late, gui, end of frame.
        "a:started", "b:started", "a:physics", "b:physics", "a:update", "b:update",
        "a:late", "b:late", "a:gui", "b:gui", "a:endOfFrame", "b:endOfFrame",
        // Frame 2 (0.05 s of game time: one more step).
        "a:physics", "b:physics", "a:update", "b:update", "a:sequence", "b:sequence",
        "a:late", "b:late", "a:gui", "b:gui", "a:endOfFrame", "b:endOfFrame",
        // Between frames: the component is switched off and on, b is deactivated, a destroyed.
        "a:disabled", "a:enabled", "b:disabled",
        // Frame 3 (0.075 s: one more step): only a runs; its destroy takes effect at the end.
        "a:physics", "a:update", "a:sequence", "a:late", "a:gui", "a:endOfFrame",
        "a:disabled", "a:destroyed",
    };
    EXPECT_EQ(calls, expected);
}

// A component added below an inactive parent gets no hook until the whole chain is active.
// onCreated comes once only; the second round of switching gives just disabled and enabled.
TEST_F(Lifecycle, InactiveObjectsAreCreatedWhenFirstActivated) {
    GameObject& parent = make("parent");
    parent.setActive(false);
    GameObject& child = make("child", &parent);
    child.addComponent<LifecycleRecorder>("c");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:created", "c:enabled"}));
    EXPECT_TRUE(child.activeInHierarchy());
    calls.clear();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:disabled", "c:enabled"}));
}

TEST_F(Lifecycle, DisabledComponentsStillStartWhenEnabledAndGetNoUpdates) {
    GameObject& object = make("o");
    // Inactive while the component is added, so that it can be switched off before its first hook;
    // otherwise onEnabled would come right away.
    object.setActive(false);
    auto& recorder = object.addComponent<LifecycleRecorder>("r");
    recorder.setEnabled(false);
    object.setActive(true);
    runFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:created"}));
    recorder.setEnabled(true);
    runFrames(1);
    // Entry 0 is still "r:created"; onEnabled comes inside setEnabled, onStarted in the frame
    // after it.
    EXPECT_EQ(calls[1], "r:enabled");
    EXPECT_EQ(calls[2], "r:started");
}

class Thrower : public Component {
    ENGINE_COMPONENT(Thrower)
public:
    int updates = 0;
    Ref<GameObject> target;
    void update() override {
        // Counted before the throw, so the number shows calls made, not calls that finished.
        ++updates;
        target->setActive(false);  // target is empty: this throws every frame
    }
};

// Three frames give three calls and three log lines: a failure neither switches the component off
// nor is logged just once.
TEST_F(Lifecycle, AFailingHookIsLoggedAndTheGameGoesOn) {
    auto& thrower = make("t").addComponent<Thrower>();
    runFrames(3);
    EXPECT_EQ(thrower.updates, 3);
    EXPECT_EQ(log().count("Thrower.update on t failed: an empty reference was used"), 3);
}

// Until the end of the frame a Ref to something destroyed still reads as set. Destroying the
// parent takes the child and its components along.
TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndReferencesReadEmpty) {
    GameObject& object = make("doomed");
    GameObject& child = make("child", &object);
    auto& recorder = child.addComponent<LifecycleRecorder>("r");
    Ref<GameObject> objectRef = object;
    Ref<LifecycleRecorder> componentRef = recorder;
    destroy(object);
    EXPECT_TRUE(objectRef);
    EXPECT_TRUE(componentRef);
    runFrames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(app.world().find("child"), nullptr);
    EXPECT_EQ(calls.back(), "r:destroyed");
}

// The recorder is marked for destruction twice, by itself and through its object, yet its hook may
// run only once.
TEST_F(Lifecycle, AComponentDestroyedWithItsObjectInOneFrameIsDestroyedOnce) {
    GameObject& object = make("o");
    auto& recorder = object.addComponent<LifecycleRecorder>("r");
    destroy(recorder);
    destroy(object);
    runFrames(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:destroyed"), 1);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesItsObject) {
    GameObject& object = make("o");
    auto& recorder = object.addComponent<LifecycleRecorder>("r");
    Ref<LifecycleRecorder> ref = recorder;
    destroy(recorder);
    runFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.getComponent<LifecycleRecorder>(), nullptr);
    EXPECT_NE(app.world().find("o"), nullptr);
}

}  // namespace

namespace {

// Calls the base hooks from its own, as a careful subclass might.
class PoliteUpdater : public engine::Component {
    ENGINE_COMPONENT(PoliteUpdater)
public:
    int updates = 0, lates = 0;
    void update() override {
        Component::update();
        ++updates;
    }
    void lateUpdate() override {
        Component::lateUpdate();
        ++lates;
    }
};

// The hook lives in a base between the component class and Component.
class TickingBase : public engine::Component {
public:
    int ticks = 0;
    void update() override { ++ticks; }
};
class Ticking : public TickingBase {
    ENGINE_COMPONENT(Ticking)
};

// Ticking declares no hook itself, but its mask must hold the update bit it inherits; 5 frames
// then give 5 ticks.
TEST_F(Lifecycle, HooksAreKnownFromTheClassAndCallingTheBaseOneChangesNothing) {
    auto& polite = make("polite").addComponent<PoliteUpdater>();
    auto& ticking = make("ticking").addComponent<Ticking>();
    runFrames(5);
    EXPECT_EQ(polite.updates, 5);
    EXPECT_EQ(polite.lates, 5);
    EXPECT_EQ(ticking.ticks, 5);
    EXPECT_EQ(PoliteUpdater::declaredHooks(), Component::UpdateHook | Component::LateUpdateHook);
    EXPECT_EQ(Ticking::declaredHooks(), unsigned{Component::UpdateHook});
}

}  // namespace
