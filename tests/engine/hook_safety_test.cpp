// Hooks that change what the engine is walking: activation, teardown, unload, messages and
// deferred calls. Meant for the sanitizer build, where a stale pointer is a failure.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

// A component whose hooks run whatever the test gives it, and that counts what it received.
class Scripted : public Component {
    ENGINE_COMPONENT(Scripted)
public:
    std::function<void(Scripted&)> whenEnabled, whenDisabled, whenDestroyed, whenUpdated;
    int enabledCalls = 0, disabledCalls = 0, updates = 0, created = 0;

    void onCreated() override { ++created; }
    void onEnabled() override {
        ++enabledCalls;
        if (whenEnabled) whenEnabled(*this);
    }
    void onDisabled() override {
        ++disabledCalls;
        if (whenDisabled) whenDisabled(*this);
    }
    void onDestroyed() override {
        if (whenDestroyed) whenDestroyed(*this);
    }
    void update() override {
        ++updates;
        if (auto once = std::move(whenUpdated)) {
            whenUpdated = nullptr;
            once(*this);
        }
    }
    // Between its enabled and disabled hooks.
    bool on() const { return enabledCalls > disabledCalls; }
};

class HookSafety : public AppTest {
protected:
    Scripted& scripted(std::string name, GameObject* parent = nullptr) {
        return make(std::move(name), parent).addComponent<Scripted>();
    }
    // Every live Scripted: its enabled hook ran (and its disabled one not since) exactly while it is
    // enabled on an object active in the hierarchy, and it updates exactly then.
    void expectBookkeepingMirrorsActivity() {
        std::vector<std::pair<Ref<Scripted>, int>> before;
        for (auto& object : app.world().objects())
            for (Scripted* s : object->getComponents<Scripted>()) {
                EXPECT_EQ(s->on(), s->isActiveAndEnabled()) << object->name();
                before.emplace_back(*s, s->updates);
            }
        runFrames(1);
        for (auto& [s, updates] : before)
            if (s) {
                EXPECT_EQ(s->updates - updates, s->isActiveAndEnabled() ? 1 : 0) << s->name();
            }
    }
    bool exists(const std::string& name) {
        for (auto& object : app.world().objects())
            if (object->alive() && object->name() == name) return true;
        return false;
    }
};

TEST_F(HookSafety, AnObjectThatHidesItselfWhileActivatingLeavesItsChildrenInactive) {
    GameObject& panel = make("panel");
    Scripted& hider = panel.addComponent<Scripted>();
    Scripted& child = scripted("child", &panel);
    Scripted& grandchild = scripted("grandchild", &child.gameObject());
    panel.setActive(false);
    runFrames(1);
    const int childUpdates = child.updates;

    hider.whenEnabled = [](Scripted& self) { self.gameObject().setActive(false); };
    panel.setActive(true);

    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_FALSE(grandchild.gameObject().activeInHierarchy());
    EXPECT_FALSE(child.on());
    expectBookkeepingMirrorsActivity();
    runFrames(3);
    EXPECT_EQ(child.updates, childUpdates);
}

TEST_F(HookSafety, AChildThatHidesAnAncestorWhileActivatingStopsItsSiblingsToo) {
    GameObject& root = make("root");
    GameObject& panel = make("panel", &root);
    Scripted& first = scripted("first", &panel);
    Scripted& second = scripted("second", &panel);
    root.setActive(false);
    runFrames(1);

    first.whenEnabled = [&root](Scripted&) { root.setActive(false); };
    root.setActive(true);

    EXPECT_FALSE(root.activeInHierarchy());
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_FALSE(first.gameObject().activeInHierarchy());
    EXPECT_FALSE(second.gameObject().activeInHierarchy());
    expectBookkeepingMirrorsActivity();
}

TEST_F(HookSafety, AnObjectSwitchedBackOnByItsDisabledHookEndsActiveWithItsComponentsOn) {
    GameObject& object = make("object");
    Scripted& keeper = object.addComponent<Scripted>();
    Scripted& other = object.addComponent<Scripted>();
    Scripted& child = scripted("child", &object);
    runFrames(1);

    keeper.whenDisabled = [](Scripted& self) {
        self.whenDisabled = nullptr;
        self.gameObject().setActive(true);
    };
    object.setActive(false);

    EXPECT_TRUE(object.activeInHierarchy());
    EXPECT_TRUE(child.gameObject().activeInHierarchy());
    EXPECT_TRUE(keeper.on());
    EXPECT_TRUE(other.on());
    expectBookkeepingMirrorsActivity();
}

TEST_F(HookSafety, HooksThatCreateAndDestroyDuringActivation) {
    GameObject& panel = make("panel");
    Scripted& maker = panel.addComponent<Scripted>();
    Scripted& doomed = panel.addComponent<Scripted>();
    Scripted& sibling = scripted("sibling", &panel);
    panel.setActive(false);
    runFrames(1);

    // The first component's enabled hook makes children and destroys the object of a later one.
    maker.whenEnabled = [this, &sibling](Scripted& self) {
        for (int i = 0; i < 4; ++i) scripted("made", &self.gameObject());
        app.world().destroy(sibling.gameObject());
    };
    doomed.whenEnabled = [](Scripted& self) { self.gameObject().addComponent<Scripted>(); };
    Ref<Scripted> siblingRef(sibling);
    panel.setActive(true);

    EXPECT_FALSE(sibling.gameObject().activeInHierarchy());  // going away: it is not activated
    std::vector<Scripted*> made;
    for (GameObject* child : panel.children())
        if (child->name() == "made") made.push_back(child->getComponent<Scripted>());
    ASSERT_EQ(made.size(), 4u);
    for (Scripted* s : made) EXPECT_EQ(s->enabledCalls, 1);
    EXPECT_EQ(panel.getComponents<Scripted>().size(), 3u);
    expectBookkeepingMirrorsActivity();
    EXPECT_FALSE(siblingRef);
    EXPECT_FALSE(exists("sibling"));
}

TEST_F(HookSafety, HooksThatAddComponentsAndChildrenDuringTeardownLeaveNothingBehind) {
    GameObject& object = make("doomed");
    Scripted& s = object.addComponent<Scripted>();
    auto grow = [this](Scripted& self, const std::string& why) {
        for (int i = 0; i < 4; ++i) self.gameObject().addComponent<Scripted>();
        for (int i = 0; i < 4; ++i) make(why + " child", &self.gameObject()).addComponent<Scripted>();
    };
    s.whenDisabled = [grow](Scripted& self) {
        self.whenDisabled = nullptr;
        grow(self, "disabled");
    };
    s.whenDestroyed = [grow](Scripted& self) {
        self.whenDestroyed = nullptr;
        grow(self, "destroyed");
    };
    Ref<Scripted> ref(s);
    app.world().destroy(object);
    runFrames(1);

    EXPECT_FALSE(ref);
    EXPECT_FALSE(exists("doomed"));
    EXPECT_FALSE(exists("disabled child"));
    EXPECT_FALSE(exists("destroyed child"));
    runFrames(2);
}

TEST_F(HookSafety, ObjectsMadeWhileASceneUnloadsBelongToTheNextScene) {
    app.scenes().add("first", 1, [](Scene& scene) {
        GameObject& holder = scene.createObject("holder");
        auto& s = holder.addComponent<Scripted>();
        s.whenDisabled = [](Scripted& self) { self.gameObject().world().createObject("made while disabling"); };
        s.whenDestroyed = [](Scripted& self) {
            self.gameObject().world().createObject("made while destroying").addComponent<Scripted>();
        };
        // A dying child that makes itself a root in its last hook still goes with its scene.
        GameObject& runaway = scene.createObject("runaway", &holder);
        runaway.addComponent<Scripted>().whenDisabled = [](Scripted& self) { self.gameObject().setParent(nullptr); };
    });
    app.scenes().add("second", 2, [](Scene& scene) { scene.createObject("second's own"); });
    app.scenes().add("third", 3, [](Scene&) {});
    app.scenes().openNow("first");
    runFrames(1);

    app.scenes().load("second");
    runFrames(1);

    ASSERT_EQ(app.scenes().active().name(), "second");
    EXPECT_FALSE(exists("holder"));
    EXPECT_FALSE(exists("runaway"));
    for (const char* name : {"made while disabling", "made while destroying"}) {
        GameObject* made = app.world().find(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->scene(), &app.scenes().active()) << name;
        // Re-parenting reads the object's scene: it must be a live one.
        made->setParent(app.world().find("second's own"));
        made->setParent(nullptr);
    }
    EXPECT_TRUE(app.world().find("made while destroying")->getComponent<Scripted>()->on());
    runFrames(1);

    app.scenes().load("third");
    runFrames(1);
    EXPECT_FALSE(exists("made while disabling"));
    EXPECT_FALSE(exists("made while destroying"));
}

TEST_F(HookSafety, HooksThatActivateOrDestroyDuringTeardownAndUnload) {
    struct Case {
        const char* name;
        bool byUnload;  // the scene unloads, or only the object is destroyed
    };
    for (const Case c : {Case{"destroyed", false}, Case{"unloaded", true}}) {
        SCOPED_TRACE(c.name);
        int hiddenEnabled = 0;
        app.scenes().add("level", 1, [&hiddenEnabled](Scene& scene) {
            GameObject& dying = scene.createObject("dying");
            GameObject& hidden = scene.createObject("hidden", &dying);
            hidden.setActive(false);
            hidden.addComponent<Scripted>().whenEnabled = [&hiddenEnabled](Scripted&) { ++hiddenEnabled; };
            scene.createObject("bystander").addComponent<Scripted>();
            auto& s = dying.addComponent<Scripted>();
            s.whenDisabled = [](Scripted& self) {
                // Switching itself and its hidden child back on cannot keep them.
                self.gameObject().setActive(true);
                self.gameObject().findChild("hidden")->setActive(true);
            };
            s.whenDestroyed = [](Scripted& self) {
                World& world = self.gameObject().world();
                world.destroy(*world.find("bystander"));
                world.destroy(self.gameObject());
            };
        });
        app.scenes().add("empty", 2, [](Scene&) {});
        app.scenes().openNow("level");
        runFrames(1);
        Ref<Scripted> hidden(app.world().find("dying")->findChild("hidden")->getComponent<Scripted>());
        if (c.byUnload)
            app.scenes().load("empty");
        else
            app.world().destroy(*app.world().find("dying"));
        runFrames(1);

        EXPECT_FALSE(exists("dying"));
        EXPECT_FALSE(exists("hidden"));
        EXPECT_FALSE(exists("bystander"));
        EXPECT_FALSE(hidden);
        EXPECT_EQ(hiddenEnabled, 0);
        runFrames(1);
    }
}

TEST_F(HookSafety, AMessageHandlerMayAddAndRemoveHandlers) {
    GameObject& object = make("object");
    Scripted& s = object.addComponent<Scripted>();
    std::vector<std::string> heard;
    s.answer("pong", [&](const Value&) { heard.push_back("pong"); });
    s.answer("ping", [&](const Value&) {
        heard.push_back("ping");
        s.stopAnswering("pong");
        // Enough new handlers to move the list while it is being walked.
        for (int i = 0; i < 8; ++i)
            s.answer("ping", [&heard, i](const Value&) { heard.push_back("late " + std::to_string(i)); });
    });
    s.answer("ping", [&](const Value&) { heard.push_back("second ping"); });

    EXPECT_TRUE(object.sendMessage("ping"));
    EXPECT_EQ(heard, (std::vector<std::string>{"ping", "second ping"}));

    heard.clear();
    EXPECT_FALSE(object.sendMessage("pong", {}, Delivery::DontRequireReceiver));
    EXPECT_TRUE(heard.empty());

    // The handlers added during the first send answer the next one (and those added now, the one after).
    object.sendMessage("ping");
    std::vector<std::string> expected = {"ping", "second ping"};
    for (int i = 0; i < 8; ++i) expected.push_back("late " + std::to_string(i));
    EXPECT_EQ(heard, expected);
}

TEST_F(HookSafety, AHandlerRemovedByAnEarlierOneInTheSameSendIsNotCalled) {
    GameObject& object = make("object");
    Scripted& s = object.addComponent<Scripted>();
    Scripted& t = object.addComponent<Scripted>();
    std::vector<std::string> heard;
    s.answer("go", [&](const Value&) {
        heard.push_back("s");
        t.stopAnswering("go");
    });
    t.answer("go", [&](const Value&) { heard.push_back("t"); });
    object.sendMessage("go");
    EXPECT_EQ(heard, std::vector<std::string>{"s"});
}

TEST_F(HookSafety, APostedCallWhoseOwnerIsDestroyedIsDropped) {
    Scripted& owner = scripted("owner");
    Scripted& other = scripted("other");
    std::vector<std::string> ran;
    // Posted during a frame whose end destroys the owner: the call would run in the next frame.
    owner.whenUpdated = [&](Scripted& self) {
        app.scheduler().post(self, [&] { ran.push_back("owner's"); });
        app.scheduler().post(other, [&] { ran.push_back("other's"); });
        app.world().destroy(self.gameObject());
    };
    runFrames(3);
    EXPECT_EQ(ran, std::vector<std::string>{"other's"});
}

}  // namespace
