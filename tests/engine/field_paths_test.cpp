/*
 * Checks the inspector, which reads, writes and calls things in the running world by text paths
 * such as Holder.next.count. A path names a class, picks one of its instances, then steps through
 * the fields that listFields exposes, following references, records and lists. Holder offers one
 * field of each kind, and the fixture registers its class so that paths can name it. Results carry
 * a value or else a status with a reason: Invalid for a path or value that cannot work, Missing
 * for one whose object is not there now.
 */
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/field_paths.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

// A plain record, not a component: its own listFields is what lets a path go on past the index, as
// in rewards[1].reward.
struct RewardRow {
    int reward = 0;
    std::string label;
    void listFields(FieldList& fields) {
        COMMANDO_FIELD(fields, reward);
        COMMANDO_FIELD(fields, label);
    }
};

class Holder : public Component {
    ENGINE_COMPONENT(Holder)
public:
    int count = 3;
    float speed = 1.5f;
    bool flag = true;
    std::string title = "big";
    Vector3 spot{1, 2, 3};
    Color tint{1, 0, 0, 0.5f};
    Ref<Text> label;
    Ref<GameObject> target;
    Ref<Holder> next;
    std::vector<RewardRow> rewards;
    std::vector<Ref<Toggle>> toggles;
    std::vector<int> numbers{4, 5, 6};
    // Not listed in listFields, so paths cannot reach it; the tests read it directly to see which
    // operations ran.
    std::vector<std::string> calls;

    static int deathCount;

    void Pause() { calls.push_back("Pause"); }
    void Buy(int item) { calls.push_back("Buy " + std::to_string(item)); }
    void Say(std::string text) { calls.push_back("Say " + text); }

    void listFields(FieldList& fields) override {
        COMMANDO_FIELD(fields, count);
        COMMANDO_FIELD(fields, speed);
        COMMANDO_FIELD(fields, flag);
        COMMANDO_FIELD(fields, title);
        COMMANDO_FIELD(fields, spot);
        COMMANDO_FIELD(fields, tint);
        COMMANDO_FIELD(fields, label);
        COMMANDO_FIELD(fields, target);
        COMMANDO_FIELD(fields, next);
        COMMANDO_FIELD(fields, rewards);
        COMMANDO_FIELD(fields, toggles);
        COMMANDO_FIELD(fields, numbers);
        // Computed at each read from the current title and has no setter, so a write to it is
        // refused.
        fields.addReadOnly("summary", [this] { return title + "!"; });
        fields.addOperation("Pause", [this] { Pause(); });
        // The template argument gives the parameter type the inspector checks before calling, so
        // Buy accepts 3 and refuses "three".
        fields.addOperation<int>("Buy", [this](int item) { Buy(item); });
        fields.addOperation<std::string>("Say", [this](std::string text) { Say(std::move(text)); });
    }
    // Static because these entries belong to the class: they must work while no Holder exists.
    static void listClassFields(FieldList& fields) {
        COMMANDO_FIELD(fields, deathCount);
        fields.addOperation("ResetDeaths", [] { deathCount = 0; });
    }
};
int Holder::deathCount = 0;

class Inspecting : public AppTest {
protected:
    Inspecting() {
        registry.add<Holder>("test");
        registry.add<Text>("ui");
        registry.add<Toggle>("ui");
        // A static outlives each test, so it is cleared here to keep one test's count out of the
        // next.
        Holder::deathCount = 0;
    }
    // Reports a path that does not parse as a test failure. The helpers below dereference the
    // result, so the paths given to them must be well formed; paths that parse but lead nowhere
    // are fine.
    std::optional<InspectorPath> path(std::string_view text) {
        auto parsed = parsePath(text);
        EXPECT_TRUE(parsed.has_value()) << text;
        return parsed;
    }
    Inspector::Result read(std::string_view text) { return inspector.read(*path(text)); }
    Inspector::Result write(std::string_view text, Value value) { return inspector.write(*path(text), value); }
    // The default empty Value stands for a call without an argument.
    Inspector::Result call(std::string_view text, Value argument = {}) { return inspector.call(*path(text), argument); }

    // Declared before the inspector, which keeps a pointer to it, so it is built first and
    // destroyed last.
    ComponentRegistry registry;
    Inspector inspector{app.world(), &registry};
};

TEST_F(Inspecting, LeavesKeepTheirTypes) {
    make("holder").addComponent<Holder>();
    struct Case {
        const char* path;
        Value value;
    };
    // Each expected Value has the kind of the field itself: 3 is an integer, 1.5f a float. List
    // indexes start at 0, so numbers[1] of {4, 5, 6} is 5. An empty reference still reads
    // successfully, as the text none.
    const std::vector<Case> cases = {
        {"Holder.count", 3},
        {"Holder.speed", 1.5f},
        {"Holder.flag", true},
        {"Holder.title", std::string("big")},
        {"Holder.spot", Vector3{1, 2, 3}},
        {"Holder.tint", Color{1, 0, 0, 0.5f}},
        {"Holder.numbers[1]", 5},
        {"Holder.numbers.count", 3},
        {"Holder.summary", std::string("big!")},
        {"Holder.label", std::string("none")},
    };
    for (const Case& c : cases) {
        Inspector::Result r = read(c.path);
        ASSERT_TRUE(r.ok()) << c.path << ": " << r.reason;
        EXPECT_EQ(r.value, c.value) << c.path << " read " << r.value.text();
    }
    // Whole components are written without a decimal point, and a color carries its alpha as the
    // fourth number.
    EXPECT_EQ(read("Holder.spot").value.text(), "(1, 2, 3)");
    EXPECT_EQ(read("Holder.tint").value.text(), "RGBA(1, 0, 0, 0.5)");
}

TEST_F(Inspecting, FollowsReferencesRecordsAndLists) {
    GameObject& first = make("first");
    Holder& holder = first.addComponent<Holder>();
    GameObject& second = make("second");
    Holder& other = second.addComponent<Holder>();
    other.count = 9;
    GameObject& caption = make("caption");
    Text& text = caption.addComponent<Text>();
    text.text = "3/7";
    // The Image sits on the same object as the Text, so label.fill has to be looked up beyond the
    // referenced component itself.
    caption.addComponent<Image>().setFillAmount(0.25f);
    Toggle& lamp = make("lamp").addComponent<Toggle>();
    lamp.setIsOn(true);
    holder.next = other;
    holder.label = text;
    holder.target = second;
    holder.rewards = {{10, "coins"}, {25, "gun"}};
    holder.toggles = {lamp};
    // Switched off to show that a reference is followed to an inactive object too.
    second.setActive(false);

    EXPECT_EQ(read("Holder.next.count").value, Value(9));
    EXPECT_EQ(read("Holder.label.text").value, Value(std::string("3/7")));
    EXPECT_EQ(read("Holder.label.fill").value, Value(0.25f)) << "a widget property found on the object reached";
    EXPECT_EQ(read("Holder.target.active").value, Value(false));
    EXPECT_EQ(read("Holder.rewards[1].reward").value, Value(25));
    EXPECT_EQ(read("Holder.rewards[0].label").value, Value(std::string("coins")));
    EXPECT_EQ(read("Holder.rewards.count").value, Value(2));
    EXPECT_EQ(read("Holder.toggles[0].isOn").value, Value(true));
    // A path that stops at a component reference gives the object's name and, in brackets, the
    // class.
    EXPECT_EQ(read("Holder.next").value, Value(std::string("second (Holder)")));

    EXPECT_TRUE(write("Holder.rewards[1].reward", 40).ok());
    EXPECT_EQ(holder.rewards[1].reward, 40);
    EXPECT_TRUE(write("Holder.next.speed", 2).ok()) << "an integer widens into a float field";
    EXPECT_EQ(other.speed, 2.0f);
    EXPECT_TRUE(write("Holder.spot", std::string("4, 5, 6")).ok()) << "a vector from its text";
    EXPECT_EQ(holder.spot, (Vector3{4, 5, 6}));
    EXPECT_TRUE(write("Holder.toggles[0].isOn", false).ok());
    EXPECT_FALSE(lamp.isOn()) << "writes go through the toggle's setter";
    // An object reference can be written as text: the name is looked up in the world, and target
    // moves from second to caption.
    EXPECT_TRUE(write("Holder.target", std::string("caption")).ok());
    EXPECT_EQ(holder.target.get(), &caption);
    // Goes through the reference just changed, so it is caption and not second that is switched
    // off.
    EXPECT_TRUE(write("Holder.target.active", false).ok());
    EXPECT_FALSE(caption.activeSelf());
}

// The world placement of the object reached, also through a reference and under a turned parent.
TEST_F(Inspecting, ReadsTheWorldPlacementOfTheObjectReached) {
    GameObject& base = make("base");
    base.transform().setPosition({10, 0, 0});
    base.transform().setEulerAngles({0, 90, 0});
    GameObject& post = make("post", &base);
    // The quarter turn of base maps local z onto world x, so (0, 1, 2) becomes (2, 1, 0), and
    // adding base's (10, 0, 0) gives (12, 1, 0). Forward turns the same way, from (0, 0, 1) to (1,
    // 0, 0).
    post.transform().setLocalPosition({0, 1, 2});
    Holder& holder = post.addComponent<Holder>();
    holder.target = base;

    struct Case {
        const char* path;
        Vector3 value;
    };
    const std::vector<Case> cases = {
        {"Holder.transform.position", {12, 1, 0}},
        {"Holder.transform.forward", {1, 0, 0}},
        {"Holder.transform.rotation", {0, 90, 0}},
        {"Holder.target.transform.position", {10, 0, 0}},
    };
    for (const Case& c : cases) {
        Inspector::Result r = read(c.path);
        ASSERT_TRUE(r.ok()) << c.path << ": " << r.reason;
        const Vector3 v = r.value.asVector3();
        // Turning by 90 degrees leaves small float errors, so the components are compared with a
        // tolerance.
        EXPECT_NEAR(v.x, c.value.x, 1e-4) << c.path;
        EXPECT_NEAR(v.y, c.value.y, 1e-4) << c.path;
        EXPECT_NEAR(v.z, c.value.z, 1e-4) << c.path;
    }
    // transform is only a step on the way and has no value of its own, so the reason lists the
    // endings that do.
    EXPECT_EQ(read("Holder.transform").reason, "Holder.transform ends in .position, .rotation or .forward");
    EXPECT_EQ(read("Holder.transform.scale").status, Inspector::Status::Invalid);
    EXPECT_EQ(write("Holder.transform.position", Vector3{0, 0, 0}).reason, "Holder.transform.position cannot be written");
    // The label was never set. The path is well formed and could work later, hence Missing and not
    // Invalid.
    EXPECT_EQ(read("Holder.label.transform.position").status, Inspector::Status::Missing) << "an empty reference";
}

TEST_F(Inspecting, TargetsAreFoundInSceneOrderWhetherOrNotActive) {
    GameObject& hidden = make("hidden");
    hidden.setActive(false);
    GameObject& inner = make("inner", &hidden);
    inner.addComponent<Holder>().count = 1;
    make("shown").addComponent<Holder>().count = 2;
    make("parent");
    // Made last but placed under hidden, so in scene order it comes second: inner, late, shown.
    // The counts 1, 3 and 2 tell them apart.
    make("late", &hidden).addComponent<Holder>().count = 3;

    EXPECT_EQ(read("Holder.count").value, Value(1)) << "the first in scene order, on an inactive object";
    // The number after # counts from 1, and a path without it takes the first match.
    EXPECT_EQ(read("Holder#2.count").value, Value(3)) << "depth first: hidden's children come before shown";
    EXPECT_EQ(read("Holder#3.count").value, Value(2));
    EXPECT_EQ(read(R"(Holder@"shown".count)").value, Value(2));
    EXPECT_EQ(read(R"(Holder@"hidden/late".count)").value, Value(3)) << "named with its parent";
    // Both objects exist, but late is not a child of parent, so the whole name has to match.
    EXPECT_EQ(read(R"(Holder@"parent/late".exists)").value, Value(false));
    EXPECT_EQ(read(R"(Holder@"/late".exists)").value, Value(false)) << "no parent of an empty name";
    // This Holder sits on inner, whose own flag was never cleared, although its parent hidden is
    // inactive.
    EXPECT_EQ(read("Holder.active").value, Value(true)) << ".active is the object's own flag";
    EXPECT_EQ(read("Holder#4.exists").value, Value(false));
    // The same absent target is a plain false for .exists and a Missing status for a field read.
    EXPECT_EQ(read("Holder#4.count").status, Inspector::Status::Missing);
}

TEST_F(Inspecting, DestroyedObjectsAndEmptyReferencesDoNotExist) {
    Holder& holder = make("first").addComponent<Holder>();
    GameObject& doomed = make("doomed");
    holder.next = doomed.addComponent<Holder>();
    holder.target = doomed;
    EXPECT_EQ(read("Holder.next.exists").value, Value(true));
    EXPECT_EQ(read(R"(Holder@"doomed".exists)").value, Value(true));

    app.world().destroy(doomed);
    // Destruction needs a frame to finish before the references count as empty.
    runFrames(1);
    // Covers the ways to be absent: a reference to a destroyed object, a destroyed object named
    // directly, a reference never set, a field beyond an empty reference, and an index into an
    // empty list. In these cases .exists answers false with an ok status.
    for (const char* gone : {"Holder.next.exists", "Holder.target.exists", R"(Holder@"doomed".exists)",
                             "Holder.label.exists", "Holder.next.count.exists", "Holder.rewards[0].exists"}) {
        Inspector::Result r = read(gone);
        EXPECT_TRUE(r.ok()) << gone << ": " << r.reason;
        EXPECT_EQ(r.value, Value(false)) << gone;
    }
    EXPECT_EQ(read("Holder.exists").value, Value(true));
    Inspector::Result through = read("Holder.next.count");
    EXPECT_EQ(through.status, Inspector::Status::Missing);
    // The reason names the step where the path broke off, not the whole path.
    EXPECT_EQ(through.reason, "Holder.next is empty");
    // The list holds three numbers, so 3 is one past the last index. A longer list would make the
    // path work, so it is Missing.
    EXPECT_EQ(read("Holder.numbers[3]").status, Inspector::Status::Missing);
}

TEST_F(Inspecting, PathsThatCanNeverWorkAreInvalid) {
    make("holder").addComponent<Holder>();
    struct Case {
        const char* path;
        const char* reason;
    };
    // These fail because of the classes and field kinds themselves, so no change in the scene
    // could make them work. The instance made above rules out Missing as the cause.
    const std::vector<Case> cases = {
        {"Nobody.count", "no class Nobody"},
        {"Holder.missing", "Holder has no field missing"},
        {"Holder.count.more", "Holder.count is a value and has no field more"},
        {"Holder.rewards.reward", "Holder.rewards is a list: index it with [K] or read .count"},
        {"Holder.count[0]", "Holder.count is not a list"},
        {"Holder.spot.text", "Holder.spot is a value and has no field text"},
    };
    for (const Case& c : cases) {
        Inspector::Result r = read(c.path);
        EXPECT_EQ(r.status, Inspector::Status::Invalid) << c.path;
        EXPECT_EQ(r.reason, c.reason) << c.path;
    }
    // Text is registered by the fixture, which sets it apart from Nobody above: the class is
    // known, only an object is lacking.
    EXPECT_EQ(read("Text.text").status, Inspector::Status::Missing) << "a known class with no instance now";
    EXPECT_EQ(write("Holder.summary", std::string("x")).reason, "Holder.summary cannot be written");
    EXPECT_EQ(write("Holder.count", std::string("many")).reason, "Holder.count does not take the value many");
    EXPECT_EQ(write("Holder.count", 1.5f).status, Inspector::Status::Invalid) << "a float does not narrow";
    // An integer does not stand in for a bool, even when it is 1.
    EXPECT_EQ(write("Holder.active", 1).status, Inspector::Status::Invalid);
}

TEST_F(Inspecting, ClassWideFieldsAndOperationsNeedNoInstance) {
    Holder::deathCount = 4;
    // No Holder has been made yet, so the value can only come from the class-wide list.
    EXPECT_EQ(read("Holder.deathCount").value, Value(4));
    EXPECT_TRUE(write("Holder.deathCount", 6).ok());
    EXPECT_EQ(Holder::deathCount, 6);
    EXPECT_TRUE(call("Holder.ResetDeaths").ok());
    EXPECT_EQ(Holder::deathCount, 0);
    Holder& holder = make("holder").addComponent<Holder>();
    Holder::deathCount = 2;
    // Set again to 2 after the reset, so the read must fetch the current value now that an
    // instance exists.
    EXPECT_EQ(read("Holder.deathCount").value, Value(2)) << "also through an instance";
    EXPECT_EQ(read("Holder.count").value, Value(holder.count));
}

TEST_F(Inspecting, OperationsAreCalledByNameWithTheirParameterType) {
    Holder& holder = make("holder").addComponent<Holder>();
    Holder& other = make("other").addComponent<Holder>();
    holder.next = other;
    EXPECT_TRUE(call("Holder.Pause").ok());
    EXPECT_TRUE(call("Holder.Buy", 3).ok());
    EXPECT_TRUE(call("Holder.Say", std::string("hi")).ok());
    EXPECT_TRUE(call("Holder.next.Pause").ok()) << "through a reference";
    // The calls arrive in order and with their arguments, and the one made through next is logged
    // on other alone.
    EXPECT_EQ(holder.calls, (std::vector<std::string>{"Pause", "Buy 3", "Say hi"}));
    EXPECT_EQ(other.calls, (std::vector<std::string>{"Pause"}));

    EXPECT_EQ(call("Holder.Buy", std::string("three")).reason, "Buy takes an integer");
    EXPECT_EQ(call("Holder.Pause", 1).reason, "Pause takes no argument");
    EXPECT_EQ(call("Holder.Jump").reason, "Holder has no operation Jump");
    // Still the three calls from before: the type is checked before the operation runs.
    EXPECT_EQ(holder.calls.size(), 3u) << "a refused call runs nothing";

    // Asks the component for its list directly, without the inspector. Operations keep the order
    // in which listFields adds them, and one without a parameter has the kind None.
    FieldList listed;
    holder.listFields(listed);
    std::vector<std::pair<std::string, Value::Kind>> operations;
    for (const Operation& o : listed.operations()) operations.emplace_back(o.name, o.parameter);
    EXPECT_EQ(operations, (std::vector<std::pair<std::string, Value::Kind>>{
                              {"Pause", Value::Kind::None}, {"Buy", Value::Kind::Integer}, {"Say", Value::Kind::Text}}));
}

}  // namespace

namespace {

TEST_F(Inspecting, EngineComponentsListTheirPublicOperations) {
    // The fixture registers only Holder, Text and Toggle, so the other classes named in the paths
    // are added here.
    registry.add<Animator>("render");
    registry.add<ParticleSystem>("render");
    registry.add<Button>("ui");
    make("door").addComponent<Animator>();
    make("smoke").addComponent<ParticleSystem>();
    Button& button = make("ok").addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&clicks] { ++clicks; });
    EXPECT_TRUE(call("Animator.play", std::string("open")).ok());
    // Read with no frame in between: play has to set the state at once.
    EXPECT_EQ(read("Animator.currentState").value, Value(std::string("open")));
    EXPECT_TRUE(call("ParticleSystem.play").ok());
    // This property comes back as the text true, not as a bool, unlike Toggle's isOn.
    EXPECT_EQ(read("ParticleSystem.isPlaying").value, Value(std::string("true")));
    EXPECT_TRUE(call("ParticleSystem.stop").ok());
    EXPECT_EQ(read("ParticleSystem.isPlaying").value, Value(std::string("false")));
    EXPECT_TRUE(call("Button.click").ok());
    // The call reaches the same listeners as a real click, and exactly once.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
