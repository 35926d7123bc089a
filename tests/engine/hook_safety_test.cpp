// Hooks that change what the engine is walking: activation, teardown, unload, messages and
// deferred calls. Meant for the sanitizer build, where a stale pointer is a failure.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "tests/support/app_fixture.h"
#include "tests/support/expected_misuse.h"

using namespace engine;

namespace {

// A component whose hooks run whatever the test gives it, and that counts what it received.
class Scripted : public Component {
    ENGINE_COMPONENT(Scripted)
public:
    // An empty hook is skipped. Tests assign these after addComponent has returned, so the enabled
    // call made while the component is being added is counted but runs no script.
    std::function<void(Scripted&)> whenEnabled, whenDisabled, whenDestroyed, whenUpdated;
    int enabledCalls = 0, disabledCalls = 0, updates = 0, created = 0, destroyedCalls = 0, steps = 0;

    void onCreated() override { ++created; }
    // The count goes up before the script runs. If the script hides its own object, the nested
    // onDisabled then finds the counts at 1 and 0 and brings them level, so on() is right even in
    // the middle of the hook.
    void onEnabled() override {
        ++enabledCalls;
        if (whenEnabled) whenEnabled(*this);
    }
    void onDisabled() override {
        ++disabledCalls;
        if (whenDisabled) whenDisabled(*this);
    }
    void onDestroyed() override {
        ++destroyedCalls;
        if (whenDestroyed) whenDestroyed(*this);
    }
    // The script is moved out and the member cleared before the call, so it runs in one update
    // only. The local copy also keeps the callable intact while it runs, and a new whenUpdated set
    // from inside it is not wiped afterwards.
    void update() override {
        ++updates;
        if (auto once = std::move(whenUpdated)) {
            whenUpdated = nullptr;
            once(*this);
        }
    }
    // Between its enabled and disabled hooks.
    bool on() const { return enabledCalls > disabledCalls; }
    // Never finishes by itself, so once started it stays in the scheduler's runningCount() until
    // its owner's end stops it. Tests that expect a count of 0 rely on that.
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            ++steps;
        }
    }
};

class HookSafety : public AppTest {
protected:
    Scripted& scripted(std::string name, GameObject* parent = nullptr) {
        return make(std::move(name), parent).addComponent<Scripted>();
    }
    // Every live Scripted: its enabled hook ran (and its disabled one not since) exactly while it is
    // enabled on an object active in the hierarchy, and it updates exactly then.
    void expectBookkeepingMirrorsActivity() {
        // Holds Refs and not plain pointers, because the frame run below may destroy some of these
        // components. Those are then skipped in the second loop.
        std::vector<std::pair<Ref<Scripted>, int>> before;
        for (auto& object : app.world().objects())
            for (Scripted* s : object->getComponents<Scripted>()) {
                EXPECT_EQ(s->on(), s->isActiveAndEnabled()) << object->name();
                before.emplace_back(*s, s->updates);
            }
        // This frame also carries out destroys that are still pending, so callers can check for
        // vanished objects straight after this helper.
        runFrames(1);
        for (auto& [s, updates] : before)
            if (s) {
                // Activity is read after the frame, so the check assumes that nothing switches on
                // or off during it. An active component must have gained exactly one update, a
                // hidden one none.
                EXPECT_EQ(s->updates - updates, s->isActiveAndEnabled() ? 1 : 0) << s->name();
            }
    }
    // The world's list can still hold an object that is no longer alive, so a name match alone is
    // not enough.
    bool exists(const std::string& name) {
        for (auto& object : app.world().objects())
            if (object->alive() && object->name() == name) return true;
        return false;
    }
};

// The hook's setActive(false) runs nested inside the outer setActive(true). When the outer call
// resumes, it must see that the panel is off again and not go on to switch on the children.
TEST_F(HookSafety, AnObjectThatHidesItselfWhileActivatingLeavesItsChildrenInactive) {
    GameObject& panel = make("panel");
    Scripted& hider = panel.addComponent<Scripted>();
    Scripted& child = scripted("child", &panel);
    Scripted& grandchild = scripted("grandchild", &child.gameObject());
    // Hidden before the hook is assigned, so that the hook first runs in the activation under
    // test.
    panel.setActive(false);
    runFrames(1);
    // Taken while everything is hidden. The later frames, one in the helper and three after it,
    // must leave the count at this value.
    const int childUpdates = child.updates;

    hider.whenEnabled = [](Scripted& self) { self.gameObject().setActive(false); };
    panel.setActive(true);

    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_FALSE(grandchild.gameObject().activeInHierarchy());
    // Off means as many disabled calls as enabled ones, whether the child was skipped by the
    // aborted activation or switched on and off again within it.
    EXPECT_FALSE(child.on());
    expectBookkeepingMirrorsActivity();
    runFrames(3);
    EXPECT_EQ(child.updates, childUpdates);
}

// Here the nested call comes from two levels down and undoes the outermost activation. Each level
// of the walk, the panel's as well as the root's, has to stop when control returns to it.
TEST_F(HookSafety, AChildThatHidesAnAncestorWhileActivatingStopsItsSiblingsToo) {
    GameObject& root = make("root");
    GameObject& panel = make("panel", &root);
    Scripted& first = scripted("first", &panel);
    Scripted& second = scripted("second", &panel);
    root.setActive(false);
    runFrames(1);

    // Runs while root's activation is still going through panel's children, with second yet to
    // come.
    first.whenEnabled = [&root](Scripted&) { root.setActive(false); };
    root.setActive(true);

    EXPECT_FALSE(root.activeInHierarchy());
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_FALSE(first.gameObject().activeInHierarchy());
    EXPECT_FALSE(second.gameObject().activeInHierarchy());
    expectBookkeepingMirrorsActivity();
}

// The reverse nesting: setActive(true) is called inside setActive(false), and the later request
// wins. The outer call must not carry on switching off components and children after the hook has
// turned the object on again.
TEST_F(HookSafety, AnObjectSwitchedBackOnByItsDisabledHookEndsActiveWithItsComponentsOn) {
    GameObject& object = make("object");
    Scripted& keeper = object.addComponent<Scripted>();
    Scripted& other = object.addComponent<Scripted>();
    Scripted& child = scripted("child", &object);
    runFrames(1);

    keeper.whenDisabled = [](Scripted& self) {
        // Cleared first, so that a later deactivation is not undone by the same hook.
        self.whenDisabled = nullptr;
        self.gameObject().setActive(true);
    };
    object.setActive(false);

    EXPECT_TRUE(object.activeInHierarchy());
    EXPECT_TRUE(child.gameObject().activeInHierarchy());
    EXPECT_TRUE(keeper.on());
    // on() accepts both ways of getting here: never disabled (1 enabled call, 0 disabled) or
    // disabled and enabled again (2 and 1).
    EXPECT_TRUE(other.on());
    expectBookkeepingMirrorsActivity();
}

// Both lists that an activation walks, the object's components and its children, grow while the
// walk is under way, and one child is marked for destruction before its turn.
TEST_F(HookSafety, HooksThatCreateAndDestroyDuringActivation) {
    GameObject& panel = make("panel");
    Scripted& maker = panel.addComponent<Scripted>();
    Scripted& doomed = panel.addComponent<Scripted>();
    Scripted& sibling = scripted("sibling", &panel);
    panel.setActive(false);
    runFrames(1);

    // The first component's enabled hook makes children and destroys the object of a later one.
    maker.whenEnabled = [this, &sibling](Scripted& self) {
        // Several children and not one, to make it likely that the child list has to move to new
        // storage during the walk.
        for (int i = 0; i < 4; ++i) scripted("made", &self.gameObject());
        // Only a request at this point. The object stays readable until the frame ends, which is
        // why sibling can still be queried after the activation.
        app.world().destroy(sibling.gameObject());
    };
    // Adds to the component list that is being walked at that moment. The new component has no
    // script, so the growth stops there.
    doomed.whenEnabled = [](Scripted& self) { self.gameObject().addComponent<Scripted>(); };
    Ref<Scripted> siblingRef(sibling);
    panel.setActive(true);

    EXPECT_FALSE(sibling.gameObject().activeInHierarchy());  // going away: it is not activated
    std::vector<Scripted*> made;
    for (GameObject* child : panel.children())
        if (child->name() == "made") made.push_back(child->getComponent<Scripted>());
    ASSERT_EQ(made.size(), 4u);
    // Exactly one call: 0 would mean that the walk missed a child made during it, 2 that creation
    // and the walk both enabled it.
    for (Scripted* s : made) EXPECT_EQ(s->enabledCalls, 1);
    // The maker, the doomed one and the single component added by the doomed one's hook.
    EXPECT_EQ(panel.getComponents<Scripted>().size(), 3u);
    // Must come before the two checks below, since the frame it runs is the one that removes the
    // sibling.
    expectBookkeepingMirrorsActivity();
    EXPECT_FALSE(siblingRef);
    EXPECT_FALSE(exists("sibling"));
}

// Each of the two teardown hooks adds four components and four children to an object that is
// already going. The teardown has to pick up these late arrivals too, or they would outlive their
// owner.
TEST_F(HookSafety, HooksThatAddComponentsAndChildrenDuringTeardownLeaveNothingBehind) {
    GameObject& object = make("doomed");
    Scripted& s = object.addComponent<Scripted>();
    // The phase goes into the child's name, so the checks below can tell which hook's children
    // were left over.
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
    // Further frames give any leftover component a chance to be updated, which would touch freed
    // memory in the sanitizer build.
    runFrames(2);
}

// The new objects are created through the world, not through a scene, at a moment when the old
// scene is on its way out. They must be attached to the incoming scene, because a pointer to the
// old one would soon be stale.
TEST_F(HookSafety, ObjectsMadeWhileASceneUnloadsBelongToTheNextScene) {
    app.scenes().add("first", 1, [](Scene& scene) {
        GameObject& holder = scene.createObject("holder");
        auto& s = holder.addComponent<Scripted>();
        // The hook runs when the scene change disables the holder, so the creation falls in the
        // middle of the unload.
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

    // An assert and not an expect, because the lookups and scene comparisons below make sense only
    // once the second scene is active.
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
    // The component added during the unload must also have been enabled, not just created.
    EXPECT_TRUE(app.world().find("made while destroying")->getComponent<Scripted>()->on());
    runFrames(1);

    // Unloading the second scene shows the ownership in practice: the two objects must go with it,
    // as its own objects do.
    app.scenes().load("third");
    runFrames(1);
    EXPECT_FALSE(exists("made while disabling"));
    EXPECT_FALSE(exists("made while destroying"));
}

// The disabled hook tries to revive the dying object, and the destroyed hook asks for further
// destroys, one of them for the object already being torn down. The outcome has to be the same by
// either route.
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
            // Switched off before the component is added, so it has never been enabled and any
            // count in hiddenEnabled comes from the teardown.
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
                // The result of find is used unchecked, so the bystander must still be findable
                // when this hook runs, also when the whole scene is going.
                world.destroy(*world.find("bystander"));
                world.destroy(self.gameObject());
            };
        });
        app.scenes().add("empty", 2, [](Scene&) {});
        app.scenes().openNow("level");
        runFrames(1);
        // Looked up again through the world because the scene's builder keeps its objects local.
        // The Ref lets the test see afterwards that the component is gone.
        Ref<Scripted> hidden(app.world().find("dying")->findChild("hidden")->getComponent<Scripted>());
        if (c.byUnload)
            app.scenes().load("empty");
        else
            app.world().destroy(*app.world().find("dying"));
        runFrames(1);

        EXPECT_FALSE(exists("dying"));
        EXPECT_FALSE(exists("hidden"));
        // The bystander's destroy was asked for while another was being carried out, and it has to
        // take effect by the end of the same frame.
        EXPECT_FALSE(exists("bystander"));
        EXPECT_FALSE(hidden);
        // The hook's setActive(true) on the hidden child must not bring it to life for a moment
        // during the teardown.
        EXPECT_EQ(hiddenEnabled, 0);
        runFrames(1);
    }
}

// A send calls the handlers that were registered when it began. Ones added during it wait for the
// next send, while removals apply at once.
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

    // Ten handlers answer ping by the time this returns, but just the original two are heard.
    EXPECT_TRUE(object.sendMessage("ping"));
    EXPECT_EQ(heard, (std::vector<std::string>{"ping", "second ping"}));

    heard.clear();
    // The first send removed the only pong handler, so nobody answers and the result is false. The
    // delivery option states that this is acceptable here.
    EXPECT_FALSE(object.sendMessage("pong", {}, Delivery::DontRequireReceiver));
    EXPECT_TRUE(heard.empty());

    // The handlers added during the first send answer the next one (and those added now, the one after).
    object.sendMessage("ping");
    // Two original handlers plus eight late ones make ten calls, in the order of registration. The
    // first handler adds another eight during this send, and they stay silent.
    std::vector<std::string> expected = {"ping", "second ping"};
    for (int i = 0; i < 8; ++i) expected.push_back("late " + std::to_string(i));
    EXPECT_EQ(heard, expected);
}

// The removal crosses components: s was added first and answers first, and by then t is already
// part of the send in progress. The send therefore has to check each handler again just before
// calling it.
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

// A posted call belongs to a component and must not outlive it, since it may use that component's
// data.
TEST_F(HookSafety, APostedCallWhoseOwnerIsDestroyedIsDropped) {
    Scripted& owner = scripted("owner");
    Scripted& other = scripted("other");
    std::vector<std::string> ran;
    // Posted during a frame whose end destroys the owner: the call would run in the next frame.
    owner.whenUpdated = [&](Scripted& self) {
        app.scheduler().post(self, [&] { ran.push_back("owner's"); });
        // The control case: this call shows that the queue was run at all, and that just the
        // destroyed owner's entry was left out.
        app.scheduler().post(other, [&] { ran.push_back("other's"); });
        app.world().destroy(self.gameObject());
    };
    // The first frame posts and destroys, the second runs what is left in the queue, and the third
    // would show a call that came late or twice.
    runFrames(3);
    EXPECT_EQ(ran, std::vector<std::string>{"other's"});
}

// Anything accepted in the last hook would be registered after the component's own sequences and
// timers had been cleared, and would later run on freed memory. The four cases pair both kinds of
// request with both ways of going.
TEST_F(HookSafety, AComponentBeingDestroyedAcceptsNoNewSequenceOrTimer) {
    struct Case {
        const char* name;
        bool wholeObject;  // the object is destroyed, or only the component
        bool timer;        // the destroyed hook sets a timer, or starts a sequence
    };
    for (const Case c : {Case{"component, sequence", false, false}, Case{"component, timer", false, true},
                         Case{"object, sequence", true, false}, Case{"object, timer", true, true}}) {
        SCOPED_TRACE(c.name);
        // When only the component is destroyed, its holder stays in the world for the later cases.
        // No lookup goes by name here, so the repeated name does no harm.
        GameObject& holder = make("holder");
        Scripted& s = holder.addComponent<Scripted>();
        int timerCalls = 0;
        s.whenDestroyed = [&timerCalls, c](Scripted& self) {
            if (c.timer)
                self.invoke([&timerCalls] { ++timerCalls; }, 0.01f, 0.01f);
            else
                self.startSequence(self.everyFrame());
        };
        {
            // The scope must enclose the frame as well as the destroy call, because the hook that
            // provokes the message runs in the teardown.
            ExpectedMisuse refused(c.timer ? "Scripted.invoke on holder refused" : "Scripted.startSequence on holder refused");
            if (c.wholeObject)
                app.world().destroy(holder);
            else
                app.world().destroy(s);
            runFrames(1);
        }
        runFrames(3);
        EXPECT_EQ(timerCalls, 0);
        // everyFrame has no end, so an accepted sequence would still be counted here.
        EXPECT_EQ(app.scheduler().runningCount(), 0);
    }
}

// Two components of one object ask for each other's destruction from their destroyed hooks. A
// request for one that is still to come must not tear it down twice, and a request for one already
// gone must be dropped.
TEST_F(HookSafety, ComponentDestroysAskedDuringAnObjectsTeardownAreCarriedOutOrDropped) {
    for (const bool byUnload : {false, true}) {
        SCOPED_TRACE(byUnload ? "unloaded" : "destroyed");
        app.scenes().add("level", 1, [](Scene& scene) {
            GameObject& holder = scene.createObject("holder");
            auto& first = holder.addComponent<Scripted>();
            auto& second = holder.addComponent<Scripted>();
            scene.createObject("bystander").addComponent<Scripted>();
            // The first asks for the second (not yet gone) and for a component elsewhere; the second
            // for the first, already gone.
            first.whenDestroyed = [&second](Scripted& self) {
                World& world = self.gameObject().world();
                world.destroy(second);
                // The null check covers an unload in which the bystander has gone before this hook
                // runs.
                if (GameObject* bystander = world.find("bystander")) world.destroy(*bystander->getComponent<Scripted>());
            };
            second.whenDestroyed = [&first](Scripted& self) { self.gameObject().world().destroy(first); };
        });
        // The next scene has a bystander of its own, so the name can be found after the unload as
        // well.
        app.scenes().add("empty", 2, [](Scene& scene) { scene.createObject("bystander").addComponent<Scripted>(); });
        app.scenes().openNow("level");
        runFrames(1);
        GameObject& holder = *app.world().find("holder");
        std::vector<Scripted*> held = holder.getComponents<Scripted>();
        ASSERT_EQ(held.size(), 2u);
        // Relies on getComponents returning components in the order they were added.
        Ref<Scripted> first(held[0]), second(held[1]);
        Ref<GameObject> bystander(app.world().find("bystander"));
        int secondDestroyed = 0;
        // Wraps the hook set by the scene: the capture copies the old function before the
        // assignment replaces it, so the count is added and the original request still made.
        second->whenDestroyed = [&secondDestroyed, inner = second->whenDestroyed](Scripted& self) {
            ++secondDestroyed;
            inner(self);
        };
        if (byUnload)
            app.scenes().load("empty");
        else
            app.world().destroy(holder);
        runFrames(1);
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        // Two requests reach the second component, one from its object's teardown and one from the
        // first's hook, yet its hook may run once only.
        EXPECT_EQ(secondDestroyed, 1);
        // Checked only for the plain destroy, as an unload takes the bystander's whole object.
        // Here the object must stay and lose just its component.
        if (!byUnload) {
            ASSERT_TRUE(bystander);
            EXPECT_EQ(bystander->getComponent<Scripted>(), nullptr);
        }
        runFrames(2);
    }
}

// Leaving the parent shortens the child list during the walk. With mover, next and last at places
// 0, 1 and 2, the removal puts next at place 0, and a walk that simply went on to place 1 would
// miss it.
TEST_F(HookSafety, AChildThatMovesItselfWhileItsParentSwitchesLeavesItsSiblingsSwitched) {
    for (const bool activating : {true, false}) {
        SCOPED_TRACE(activating ? "activating" : "deactivating");
        GameObject& parent = make("parent");
        GameObject& elsewhere = make("elsewhere");
        Scripted& mover = scripted("mover", &parent);
        Scripted& next = scripted("next", &parent);
        Scripted& last = scripted("last", &parent);
        // Done before the hook is set, so the move happens in the switch under test and not in
        // this preparation.
        if (activating) parent.setActive(false);
        runFrames(1);
        auto move = [&elsewhere](Scripted& self) { self.gameObject().setParent(&elsewhere); };
        (activating ? mover.whenEnabled : mover.whenDisabled) = move;

        parent.setActive(activating);

        EXPECT_EQ(mover.gameObject().parent(), &elsewhere);
        // Elsewhere is active in both passes, so a mover that has just been disabled with its old
        // parent has to be switched on again under the new one.
        EXPECT_TRUE(mover.gameObject().activeInHierarchy());
        EXPECT_EQ(next.gameObject().activeInHierarchy(), activating);
        EXPECT_EQ(last.gameObject().activeInHierarchy(), activating);
        expectBookkeepingMirrorsActivity();
        // Both parents go before the next pass makes objects with the same names.
        app.world().destroy(parent);
        app.world().destroy(elsewhere);
        runFrames(1);
    }
}

// Once a teardown has begun, moving away no longer rescues an object, and its departure must not
// make the walk skip the sibling after it.
TEST_F(HookSafety, AChildThatMovesItselfOutOfItsParentsTeardownGoesAndItsSiblingsAreTornDownToo) {
    for (const bool inDestroyedHook : {false, true}) {
        SCOPED_TRACE(inDestroyedHook ? "destroyed hook" : "disabled hook");
        GameObject& parent = make("parent");
        GameObject& elsewhere = make("elsewhere");
        Scripted& runaway = scripted("runaway", &parent);
        Scripted& next = scripted("next", &parent);
        // Gives the sibling a child, to show that its teardown goes all the way down.
        scripted("under next", &next.gameObject());
        runFrames(1);
        // An endless sequence on the sibling, so that a skipped teardown also shows up in
        // runningCount().
        next.startSequence(next.everyFrame());
        int nextDestroyed = 0;
        next.whenDestroyed = [&nextDestroyed](Scripted&) { ++nextDestroyed; };
        auto move = [&elsewhere](Scripted& self) { self.gameObject().setParent(&elsewhere); };
        (inDestroyedHook ? runaway.whenDestroyed : runaway.whenDisabled) = move;
        Ref<Scripted> runawayRef(runaway), nextRef(next);

        app.world().destroy(parent);
        runFrames(1);

        EXPECT_FALSE(runawayRef);
        EXPECT_FALSE(nextRef);
        EXPECT_EQ(nextDestroyed, 1);
        // The new parent must not keep an entry for the runaway, whose memory is gone.
        EXPECT_EQ(elsewhere.childCount(), 0);
        EXPECT_FALSE(exists("under next"));
        EXPECT_EQ(app.scheduler().runningCount(), 0);
        runFrames(2);
        // Destroying this parent walks its children, which would bring a stale entry to light.
        app.world().destroy(elsewhere);
        runFrames(1);
    }
}

// A destroy is only a request until the frame ends, and what goes with the parent is decided by
// the hierarchy at that time, not at the time of the call.
TEST_F(HookSafety, AnObjectTakenOutOfADoomedParentBeforeTheFrameEndsIsKept) {
    GameObject& parent = make("parent");
    Scripted& rescued = scripted("rescued", &parent);
    Scripted& grandchild = scripted("grandchild", &rescued.gameObject());
    Scripted& doomed = scripted("doomed", &parent);
    GameObject& joiner = make("joiner");
    runFrames(1);

    app.world().destroy(parent);
    app.world().destroy(doomed.gameObject());  // destroyed in its own right as well
    rescued.gameObject().setParent(nullptr);
    // Leaving the parent does not help this one, because its own request still stands.
    doomed.gameObject().setParent(nullptr);
    joiner.setParent(&parent);  // goes with its new parent
    Ref<Scripted> doomedRef(doomed);
    Ref<GameObject> joinerRef(joiner);
    runFrames(1);

    EXPECT_FALSE(exists("parent"));
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(joinerRef);
    ASSERT_TRUE(exists("rescued"));
    EXPECT_TRUE(rescued.gameObject().activeInHierarchy());
    EXPECT_TRUE(rescued.on());
    // Neither the rescued object nor its child may keep a mark from the parent's request, or a
    // later real destroy could be taken for a repeat.
    EXPECT_FALSE(rescued.gameObject().destroyRequested());
    EXPECT_FALSE(grandchild.gameObject().destroyRequested());
    // Off and on again, to show that switching still reaches the grandchild after the rescue.
    rescued.gameObject().setActive(false);
    rescued.gameObject().setActive(true);
    EXPECT_TRUE(grandchild.gameObject().activeInHierarchy());
    expectBookkeepingMirrorsActivity();

    // Its own destroy now takes effect.
    Ref<Scripted> grandchildRef(grandchild);
    app.world().destroy(rescued.gameObject());
    runFrames(1);
    EXPECT_FALSE(exists("rescued"));
    EXPECT_FALSE(grandchildRef);
}

// Destroys are carried out in the order they were asked for, so first is already torn down when
// second's hook tries to use it as a parent. The move is refused with an error line and the
// bystander stays a root.
TEST_F(HookSafety, AnObjectIsNotMovedUnderOneDestroyedEarlierInTheSameEndOfFrame) {
    GameObject& first = make("first");
    Scripted& second = scripted("second");
    GameObject& bystander = make("bystander");
    second.whenDestroyed = [&first, &bystander](Scripted&) { bystander.setParent(&first); };
    app.world().destroy(first);
    app.world().destroy(second.gameObject());
    runFrames(1);

    EXPECT_EQ(bystander.parent(), nullptr);
    EXPECT_TRUE(exists("bystander"));
    // Compares the whole list, so a second error line would fail too. The message names the
    // destroyed parent, so its name must still be readable then.
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Cannot make bystander a child of the destroyed object first"});
    runFrames(1);
}

}  // namespace
