/*
 * Checks the object tree: active flags, reparenting, sibling order, membership of scenes and
 * component lookup by type. Small components record or trigger what happens in the enable and
 * disable hooks. Changes to the tree show at once, while destroying objects and loading scenes are
 * followed by a frame before the result is checked.
 */
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

// Counts its enabled and disabled hooks.
class Counter : public Component {
    ENGINE_COMPONENT(Counter)
public:
    void onEnabled() override { ++enabledCalls; }
    void onDisabled() override { ++disabledCalls; }
    int enabledCalls = 0, disabledCalls = 0;
};

// Destroys a sibling object as soon as it is enabled.
class DestroysOnEnable : public Component {
    ENGINE_COMPONENT(DestroysOnEnable)
public:
    GameObject* victim = nullptr;
    void onEnabled() override {
        // Does nothing while victim is null, so the component can be added first and given its
        // target afterwards.
        if (victim) destroy(*victim);
    }
};

using Hierarchy = AppTest;

TEST_F(Hierarchy, ActivatingRecursivelySetsEveryDescendantsOwnFlag) {
    GameObject& root = make("root");
    GameObject& child = make("child", &root);
    GameObject& grandchild = make("grandchild", &child);
    Counter& counter = grandchild.addComponent<Counter>();
    // Each flag is cleared separately, so switching on the root alone would leave the two below it
    // off.
    child.setActive(false);
    grandchild.setActive(false);
    root.setActive(false);
    // Drops the hook calls made during setup, so the counts below belong to the recursive calls
    // alone.
    counter.enabledCalls = counter.disabledCalls = 0;

    root.setActiveRecursively(true);
    for (GameObject* o : {&root, &child, &grandchild}) EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_TRUE(grandchild.activeInHierarchy());
    // Three flags change, yet the hook runs once, because the object becomes active in the
    // hierarchy only once.
    EXPECT_EQ(counter.enabledCalls, 1);

    root.setActiveRecursively(false);
    for (GameObject* o : {&root, &child, &grandchild}) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_EQ(counter.disabledCalls, 1);
}

TEST_F(Hierarchy, ActivatingRecursivelySurvivesAHookDestroyingPartOfTheTree) {
    GameObject& root = make("root");
    GameObject& first = make("first", &root);
    GameObject& second = make("second", &root);
    make("under second", &second);
    first.addComponent<DestroysOnEnable>().victim = &second;
    // Everything must be off first, so that the next line enables first and its hook destroys
    // second while the tree is still being switched on.
    root.setActiveRecursively(false);
    root.setActiveRecursively(true);
    runFrames(1);
    // Only first is left; second went with its own child.
    EXPECT_EQ(root.childCount(), 1);
    EXPECT_TRUE(first.activeInHierarchy());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(Hierarchy, ReparentingCanKeepTheWorldPlacement) {
    GameObject& group = make("group");
    group.transform().setPosition({10, 0, 0});
    group.transform().setEulerAngles({0, 90, 0});
    group.transform().setLocalScale({2, 2, 2});
    GameObject& entry = make("entry");
    entry.transform().setPosition({1, 2, 3});
    entry.transform().setLocalScale({4, 4, 4});

    // The group is moved, turned and scaled, so the local values must all be recomputed: to keep a
    // world scale of 4 under a parent scaled by 2, the local scale becomes 2.
    entry.setParentKeepingWorld(&group);
    EXPECT_EQ(entry.parent(), &group);
    Vector3 at = entry.transform().position();
    EXPECT_NEAR(at.x, 1, 1e-4);
    EXPECT_NEAR(at.y, 2, 1e-4);
    EXPECT_NEAR(at.z, 3, 1e-4);
    EXPECT_NEAR(entry.transform().lossyScale().x, 4, 1e-4);
    EXPECT_NEAR(entry.transform().eulerAngles().y, 0, 1e-3);

    // The plain form keeps the local placement instead.
    GameObject& other = make("other");
    other.transform().setPosition({1, 2, 3});
    other.setParent(&group);
    // The local z of 3 is doubled by the group's scale and turned onto world x by its 90 degrees,
    // then added to the group's 10, which gives 16.
    EXPECT_NEAR(other.transform().position().x, 10 + 3 * 2, 1e-4);
}

TEST_F(Hierarchy, SiblingIndexIsThePlaceAmongTheParentsChildren) {
    GameObject& list = make("list");
    GameObject& a = make("a", &list);
    GameObject& b = make("b", &list);
    GameObject& c = make("c", &list);
    EXPECT_EQ(a.siblingIndex(), 0);
    EXPECT_EQ(c.siblingIndex(), 2);
    // The order goes from a, b, c to c, a, b. Moving a to the end gives c, b, a, and b to the
    // front gives b, c, a.
    c.setSiblingIndex(0);
    EXPECT_EQ(list.child(0), &c);
    EXPECT_EQ(a.siblingIndex(), 1);
    a.setSiblingIndex(99);  // clamped to the last place
    EXPECT_EQ(list.child(2), &a);
    // A negative index is clamped as well, to the first place.
    b.setSiblingIndex(-5);
    EXPECT_EQ(list.child(0), &b);
    EXPECT_EQ(list.siblingIndex(), 0);  // a root: among the scene's roots
}

// A moved object takes its children into its new parent's scene: kept across loads under a kept
// parent, unloaded with the scene under one of the scene's objects.
TEST_F(Hierarchy, AMovedObjectTakesItsWholeSubtreeIntoItsNewParentsScene) {
    app.scenes().add("level", 1, [](Scene& scene) {
        GameObject& adopted = scene.createObject("adopted");
        GameObject& child = scene.createObject("adopted's child", &adopted);
        scene.createObject("adopted's grandchild", &child).addComponent<Counter>();
        scene.createObject("host");
    });
    app.scenes().add("next", 2, [](Scene&) {});
    app.scenes().openNow("level");
    GameObject& keeper = make("keeper");
    // Moves keeper out of the level into the scene of survivors, so the two moves below cross
    // between scenes in opposite directions.
    dontDestroyOnLoad(keeper);
    GameObject& carried = make("carried", &keeper);
    make("carried's child", &carried);

    // Only the top object is given a new parent; its child and grandchild must change scene along
    // with it.
    app.world().find("adopted")->setParent(&keeper);
    carried.setParent(app.world().find("host"));
    for (const char* name : {"adopted", "adopted's child", "adopted's grandchild"})
        EXPECT_EQ(app.world().find(name)->scene(), &app.scenes().survivors()) << name;
    EXPECT_EQ(app.world().find("carried's child")->scene(), &app.scenes().active());

    app.scenes().load("next");
    // The load takes effect during this frame: level is unloaded, and carried goes with it because
    // it now hangs under host.
    runFrames(1);
    EXPECT_EQ(app.world().find("carried"), nullptr);
    EXPECT_EQ(app.world().find("carried's child"), nullptr);
    GameObject* grandchild = app.world().find("adopted's grandchild");
    // The pointer is used next, so the test has to stop here if the object is gone.
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(grandchild->scene(), &app.scenes().survivors());
    // Made a root, it joins the roots of the scene it is in: a live one.
    grandchild->setParent(nullptr);
    // Keeper is the first root of the survivors' scene, so the new root takes index 1.
    EXPECT_EQ(grandchild->siblingIndex(), 1);
    runFrames(1);
}

}  // namespace

namespace {

class Prop : public Component {
    ENGINE_COMPONENT(Prop)
};
// Derives from Prop, so one Barrel must answer to both classes, while Target shares only the
// Component base with them.
class Barrel : public Prop {
    ENGINE_COMPONENT(Barrel)
};
class Target : public Component {
    ENGINE_COMPONENT(Target)
};

}  // namespace

// Lookups by type answer for a class and its bases alike, asked again and again and across
// objects whose classes have been seen before.
TEST_F(Hierarchy, ComponentsAreFoundByTheirClassAndTheirBases) {
    GameObject& ball = make("ball");
    Barrel& barrel = ball.addComponent<Barrel>();
    Target& target = ball.addComponent<Target>();
    GameObject& plain = make("plain");
    plain.addComponent<Counter>();
    // The second round repeats the same questions, so an answer remembered from the first round
    // must still be right, including the null ones.
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(ball.getComponent<Prop>(), &barrel);
        EXPECT_EQ(ball.getComponent<Barrel>(), &barrel);
        EXPECT_EQ(ball.getComponent<Target>(), &target);
        EXPECT_EQ(ball.getComponents<Prop>().size(), 1u);
        EXPECT_EQ(plain.getComponent<Prop>(), nullptr);
        EXPECT_EQ(plain.getComponent<Target>(), nullptr);
        // Seen only as a Component, the cast has to go by the object's real class: it reaches the
        // base Prop and gives null for the unrelated Target.
        const Component* asComponent = &barrel;
        EXPECT_EQ(componentCast<const Prop>(asComponent), &barrel);
        EXPECT_EQ(componentCast<const Target>(asComponent), nullptr);
    }
    // A new object with a class already looked up must return its own component, not the one found
    // earlier.
    GameObject& other = make("other");
    Barrel& second = other.addComponent<Barrel>();
    EXPECT_EQ(other.getComponent<Prop>(), &second);
    // Two objects match by now, and the one on ball, made first, is returned.
    EXPECT_EQ(app.world().findObjectOfType<Prop>(), &barrel);
}
