/*
 * Feeds JSON texts to the scene reader and checks the objects, fields, references and event calls
 * that come out, along with the exact error lines for bad input. Most tests go through open(),
 * which parses a text, builds it as a scene inside a registered callback and writes it back at
 * once, so loading and round trips are checked on the same data. Probe is the test component whose
 * operations append to a shared journal, which shows which calls ran, on which object and in what
 * order. Templates have to be in the library before a scene or an instantiate call uses them, so
 * the fixtures add theirs in their constructors. The last part covers limits: nesting depth, file
 * kind and size, and values out of range.
 */
#include "engine/scene_file/scene_file.h"
#include "engine/scene_file/scene_file_reader.h"
#include "engine/scene_file/scene_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/component_registry.h"
#include "engine/core/field_list.h"
#include "engine/core/template.h"
#include "engine/core/template_library.h"
#include "engine/engine_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/support/app_fixture.h"
#include "tests/support/temporary_folder.h"

namespace {

using engine::GameObject;

// A row of a list of records.
struct FileRow {
    int reward = 0;
    std::string label;
    // The keys of a record in the scene text reach the members through this list. A key left out
    // keeps the member's default, as with the second row of everyKind, which has no label.
    void listFields(engine::FieldList& fields) {
        COMMANDO_FIELD(fields, reward);
        COMMANDO_FIELD(fields, label);
    }
};

// The operations of every Probe called, in order: "OBJECT Operation ARGUMENT".
std::vector<std::string> journal;

// A component with a field of every kind a scene file can set, and an operation of every parameter type.
class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
public:
    // The defaults differ from the values in the scene texts, so a field the reader skipped shows
    // up as 0, false or empty.
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string title;
    engine::Vector3 offset{};
    engine::Color tint = engine::Color::black();
    FileRow best;
    std::vector<int> numbers;
    std::vector<FileRow> rows;
    engine::Ref<GameObject> target;
    engine::Ref<Probe> partner;
    std::vector<engine::Ref<Probe>> partners;
    engine::Template copyFrom;

    // What is listed here is what a scene text can name. A misspelt key such as "cuont" finds no
    // entry and becomes an error line.
    void listFields(engine::FieldList& fields) override {
        COMMANDO_FIELD(fields, count);
        COMMANDO_FIELD(fields, speed);
        COMMANDO_FIELD(fields, flag);
        COMMANDO_FIELD(fields, title);
        COMMANDO_FIELD(fields, offset);
        COMMANDO_FIELD(fields, tint);
        COMMANDO_FIELD(fields, best);
        COMMANDO_FIELD(fields, numbers);
        COMMANDO_FIELD(fields, rows);
        COMMANDO_FIELD(fields, target);
        COMMANDO_FIELD(fields, partner);
        COMMANDO_FIELD(fields, partners);
        COMMANDO_FIELD(fields, copyFrom);
        // Has no member behind it: setting it from a scene is an error, and the writer leaves it
        // out.
        fields.addReadOnly("computed", [] { return std::string("worked out"); });
        // Each operation records the name of its own object, so the journal tells apart the same
        // call made on two objects or on a copy, as in "Gun Add 5".
        fields.addOperation("Note", [this] { journal.push_back(gameObject().name() + " Note"); });
        // The type given here decides which argument a call may carry: a whole number for Add, any
        // number for Scale, a text for Say and none for Note.
        fields.addOperation<int>("Add", [this](int n) { journal.push_back(gameObject().name() + " Add " + std::to_string(n)); });
        // shortestFloat gives "0.25" where std::to_string would give "0.250000", which keeps the
        // expected journal lines short.
        fields.addOperation<float>("Scale", [this](float f) {
            journal.push_back(gameObject().name() + " Scale " + engine::shortestFloat(f));
        });
        fields.addOperation<std::string>("Say", [this](std::string text) { journal.push_back(gameObject().name() + " Say " + text); });
    }
};

// The engine's components are needed beside Probe, as the scenes also use Button, Slider, Toggle,
// Rigidbody and others.
engine::ComponentRegistry probeRegistry() {
    engine::ComponentRegistry registry;
    engine::addEngineComponents(registry);
    registry.add<Probe>("test");
    return registry;
}

// References point forward and back; the template is named before anything copies it.
constexpr const char* everyKind = R"({
  "scene": "every kind",
  "objects": [
    {"name": "Left", "tag": "Player", "layer": 5,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "visual": {"shape": "Sphere", "size": [0.5, 0.5, 0.5], "model": "crate", "material": "Crate", "color": "#FF8800",
                "texture": "planks"},
     "components": [{"class": "Probe", "fields": {
        "count": 7, "speed": 2.5, "flag": true, "title": "first", "offset": [1, 0.25, -3],
        "tint": "#336699", "best": {"reward": 40, "label": "gold"}, "numbers": [3, 1, 2],
        "rows": [{"reward": 1, "label": "a"}, {"reward": 2}],
        "target": "Right/Inner", "partner": "Right", "partners": ["Right", {"path": "Left", "component": "Probe"}],
        "copyFrom": "Crate copy"}}]},
    {"name": "Right", "active": false,
     "components": [{"class": "Probe", "enabled": false, "fields": {"tint": [0.1, 0.2, 0.3, 0.4], "partner": null}}],
     "children": [{"name": "Inner"}]},
    {"name": "Controls", "components": [
      {"class": "Button", "fields": {"onClick": [{"target": "Right", "call": "Probe.Add", "argument": 3},
         {"target": "Right/Inner", "call": "GameObject.SetActive", "argument": false}, {"target": "Left", "call": "Probe.Note"}]}},
      {"class": "Slider", "fields": {"onValueChanged": [{"target": "Left", "call": "Probe.Scale"},
         {"target": "Left", "call": "Probe.Say", "argument": "moved"}]}}]}
  ]
})";

// Paths inside a template start at its own root object, so the lid is "Crate copy/Lid" wherever
// the copy ends up.
constexpr const char* crateTemplate = R"({
  "template": "Crate copy",
  "objects": [{"name": "Crate copy", "children": [{"name": "Lid"}],
               "components": [{"class": "Probe", "fields": {"count": 3, "target": "Crate copy/Lid"}}]}]
})";

class SceneFile : public AppTest {
protected:
    // The journal is a global that outlives each test, so it is emptied before every one. The
    // members are already built when this body runs, which lets it use reader. The template has to
    // be known before everyKind is opened, or the "copyFrom" field there would be an error.
    SceneFile() {
        journal.clear();
        engine::TemplateLibrary::current().add(reader.makeTemplate(engine::parseSceneFile("crate.json", crateTemplate)));
    }

    // Builds the text as the scene NAME and opens it; returns the loader's error count.
    int open(const std::string& name, const std::string& text, const std::string& file = "test.json") {
        // Stays -1 if the callback never runs, which no test accepts as an error count.
        int errors = -1;
        auto parsed = engine::parseSceneFile(file, text);
        // Everything is captured by reference, including parsed, so the callback is good only
        // during this call. openNow runs it before the function returns. The number differs for
        // each scene that a test adds.
        app.scenes().add(name, next_++, [&](engine::Scene& scene) {
            errors = reader.build(*parsed, scene);
            // Written inside the callback, so the text shows what loading made, before the test
            // clicks, moves or destroys anything.
            built = engine::writeSceneFile(scene);
        });
        app.scenes().openNow(name);
        return errors;
    }

    // The object of that name, active or not.
    GameObject& named(const char* name) {
        // Goes through all objects because some tests look for inactive ones, such as "Right".
        // With equal names the first one found is returned.
        for (const auto& object : app.world().objects())
            if (object->name() == name) return *object;
        // The exception ends the test as failed, so callers can use the result without a check.
        throw std::runtime_error(std::string("no object ") + name);
    }
    // For objects that have a Probe only: the result of getComponent is dereferenced unchecked.
    Probe& probeOn(const char* name) { return *named(name).getComponent<Probe>(); }

    // Has to stay above reader, whose initialiser takes it; members are built in the order they
    // are declared.
    engine::ComponentRegistry registry = probeRegistry();
    // Answers {"config": NAME} values in the scene text. One name is known; nullopt for any other
    // leads to the "no configuration value" error line.
    engine::SceneFileReader reader{registry, [](std::string_view name) -> std::optional<std::string> {
                                       if (name == "adPlacementBanner") return "banner-7";
                                       return std::nullopt;
                                   }};
    std::string built;  // the scene written back right after it was built
    int next_ = 200;
};

TEST_F(SceneFile, BuildsObjectsAndEveryKindOfField) {
    // Ends the test on any load error, since the checks below follow pointers that exist only
    // after a full load.
    ASSERT_EQ(open("every kind", everyKind), 0);
    EXPECT_TRUE(errorLines().empty());
    GameObject& left = named("Left");
    EXPECT_EQ(left.tag(), "Player");
    EXPECT_EQ(left.layer(), 5);
    EXPECT_EQ(left.transform().localPosition(), (engine::Vector3{1, 2, 3}));
    // Compared within 0.001 because the angle is worked out from the stored rotation and need not
    // come back as exactly 90.
    EXPECT_NEAR(left.transform().localRotation().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(left.transform().localScale(), (engine::Vector3{2, 2, 2}));
    // The renderer comes from the object's "visual" entry; the "components" list does not name it.
    auto* visual = left.getComponent<engine::MeshRenderer>();
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->shape, engine::MeshRenderer::Shape::Sphere);
    EXPECT_EQ(visual->size, (engine::Vector3{0.5f, 0.5f, 0.5f}));
    ASSERT_NE(visual->material, nullptr);
    EXPECT_EQ(visual->material->name, "Crate");
    EXPECT_EQ(visual->model, "crate");
    // The "texture" and "color" keys of the visual end up on its material, while shape, size and
    // model stay on the renderer.
    EXPECT_EQ(visual->material->mainTexture, "planks");
    // In #FF8800 the green pair 88 is 136, so green is 136/255, about 0.533.
    EXPECT_EQ(visual->material->color, (engine::Color{1, 136 / 255.0f, 0, 1}));

    Probe& p = probeOn("Left");
    EXPECT_EQ(p.count, 7);
    EXPECT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.title, "first");
    EXPECT_EQ(p.offset, (engine::Vector3{1, 0.25f, -3}));
    EXPECT_EQ(p.tint, (engine::Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
    EXPECT_EQ(p.best.reward, 40);
    EXPECT_EQ(p.best.label, "gold");
    EXPECT_EQ(p.numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[1].reward, 2);
    EXPECT_EQ(p.rows[1].label, "");

    GameObject& right = named("Right");
    EXPECT_FALSE(right.activeSelf());
    // "Left" comes before "Right" in the text, so this reference could be filled in only once the
    // later objects existed.
    EXPECT_EQ(p.target.get(), right.findChild("Inner"));
    // The text names just the object "Right"; the field's type makes the reader take the Probe on
    // it.
    EXPECT_EQ(p.partner.get(), right.getComponent<Probe>());
    ASSERT_EQ(p.partners.size(), 2u);
    EXPECT_EQ(p.partners[0].get(), right.getComponent<Probe>());
    // The long form with path and component, pointing back at the very Probe that holds the list.
    EXPECT_EQ(p.partners[1].get(), &p);
    EXPECT_EQ(p.copyFrom.name, "Crate copy");
    EXPECT_FALSE(right.getComponent<Probe>()->enabled());
    // The list form gives alpha as its fourth number, here 0.4, where a six-digit HTML text means
    // 1.
    EXPECT_EQ(right.getComponent<Probe>()->tint, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(SceneFile, ATemplateNamedInAFieldCopiesItsFileWithItsOwnReferences) {
    ASSERT_EQ(open("every kind", everyKind), 0);
    // Two copies are made so that the loop can show each one's target to be its own lid, not the
    // lid of the other copy or of the template.
    GameObject* first = engine::instantiate(probeOn("Left").copyFrom);
    GameObject* second = engine::instantiate(probeOn("Left").copyFrom);
    ASSERT_TRUE(first && second);
    for (GameObject* copy : {first, second}) {
        EXPECT_EQ(copy->name(), "Crate copy");
        EXPECT_EQ(copy->getComponent<Probe>()->count, 3);
        EXPECT_EQ(copy->getComponent<Probe>()->target.get(), copy->findChild("Lid"));
    }
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SceneFile, WrittenBackAndReadAgainItKeepsEveryField) {
    ASSERT_EQ(open("every kind", everyKind), 0);
    // Copied because the next open replaces built.
    const std::string first = built;
    ASSERT_EQ(open("every kind again", first), 0);
    // The same text once more (but for the scene's name): nothing was lost or changed on the way.
    std::string again = built;
    // The writer uses the name the scene was added under, not the one in the text it came from, so
    // only that name has to be put back. The 16 is the length of "every kind again".
    again.replace(again.find("every kind again"), 16, "every kind");
    EXPECT_EQ(again, first);
    Probe& p = probeOn("Left");
    EXPECT_EQ(p.tint, (engine::Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
    // These parts do not fit whole bytes: 0.1 times 255 is 25.5. The exact match shows that the
    // writer did not round them into an HTML text.
    EXPECT_EQ(probeOn("Right").tint, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(p.partners[1].get(), &p);
    EXPECT_EQ(p.rows[0].label, "a");
    EXPECT_EQ(p.copyFrom.name, "Crate copy");
    // The input was #336699; the writer adds the alpha pair, FF for 1.
    EXPECT_NE(first.find("\"tint\": \"#336699FF\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"speed\": 2.5,"), std::string::npos) << first;
    // Checks the layout as well as the data: calls stay in their order, and arguments keep their
    // type, 3 as a number and false as a bool.
    EXPECT_NE(first.find(R"("onClick": [
              {
                "target": "Right",
                "call": "Probe.Add",
                "argument": 3
              },
              {
                "target": "Right/Inner",
                "call": "GameObject.SetActive",
                "argument": false
              },)"),
              std::string::npos)
        << first;
    // Runs on the scene read from the written text. Scale has no argument there and gets the
    // slider's 0.5, while Say keeps its own "moved". The journal holds nothing else, so loading
    // and writing called no operation.
    named("Controls").getComponent<engine::Slider>()->setValue(0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Left Scale 0.5", "Left Say moved"}));
    // Computed state is not scene data.
    EXPECT_EQ(first.find("computed"), std::string::npos);
}

TEST_F(SceneFile, AConfigurationValueIsWrittenLikeAnyOther) {
    // The title is an object with a "config" key instead of a text, and the reader's lookup
    // function turns it into "banner-7".
    ASSERT_EQ(open("config", R"({"scene": "config", "objects": [{"name": "A", "components": [
        {"class": "Probe", "fields": {"title": {"config": "adPlacementBanner"}}}]}]})"),
              0);
    EXPECT_EQ(probeOn("A").title, "banner-7");
}

// Each kind of bad data: one error line naming the file, the object, the component and the field;
// the rest of the file loads (count is 7 in every case).
struct BadData {
    // Also becomes the name of the test, so each kind has to be different.
    const char* kind;
    const char* fields;     // the Probe's fields on object Parent/Child, besides "count": 7
    const char* expected;   // the error line
};

class SceneFileBadData : public SceneFile, public ::testing::WithParamInterface<BadData> {};

TEST_P(SceneFileBadData, IsOneErrorLineAndLoadingGoesOn) {
    const BadData& bad = GetParam();
    // The tested field is put next to "count" in the same Probe, so the check of count shows that
    // one bad field does not cost the component its others.
    const std::string text = std::string(R"({"scene": "bad", "objects": [{"name": "Parent", "children": [{"name": "Child",
        "components": [{"class": "Probe", "fields": {"count": 7, )") + bad.fields + "}}]}]}]}";
    EXPECT_EQ(open("bad", text, "scenes/bad.json"), 1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{bad.expected});
    EXPECT_EQ(probeOn("Child").count, 7);
}

// The paths in the lines go down to the nested value, as in Probe.best.reward or Probe.numbers[1].
// 4294967296 is 2 to the power of 32, too big for a 32-bit int. 1e300 is a valid double but far
// past the largest float, about 3.4e38, and it makes the reader refuse the whole vector.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneFileBadData,
    ::testing::Values(
        BadData{"unknown field", R"("cuont": 3)", "scenes/bad.json: Parent/Child: Probe.cuont: no field cuont in Probe"},
        BadData{"wrong type", R"("speed": "fast")", "scenes/bad.json: Parent/Child: Probe.speed: takes a number, not \"fast\""},
        BadData{"fraction into a whole number", R"("best": {"reward": 1.5})",
                "scenes/bad.json: Parent/Child: Probe.best.reward: takes a whole number, not 1.5"},
        BadData{"number past 32 bits", R"("numbers": [1, 4294967296])",
                "scenes/bad.json: Parent/Child: Probe.numbers[1]: takes a whole number, not 4294967296"},
        BadData{"number past the float range", R"("offset": [1, 1e300, 0])",
                "scenes/bad.json: Parent/Child: Probe.offset: takes a vector [x, y, z], not [1,1e+300,0]"},
        BadData{"bad colour", R"("tint": "#12345")",
                "scenes/bad.json: Parent/Child: Probe.tint: takes a colour (an HTML text or [r, g, b, a]), not \"#12345\""},
        BadData{"reference to nothing", R"("target": "Parent/Nobody")",
                "scenes/bad.json: Parent/Child: Probe.target: no object Parent/Nobody in the file"},
        BadData{"reference to a component that is not there", R"("partner": {"path": "Parent", "component": "Probe"})",
                "scenes/bad.json: Parent/Child: Probe.partner: no Probe on Parent"},
        BadData{"missing template", R"("copyFrom": "No such crate")",
                "scenes/bad.json: Parent/Child: Probe.copyFrom: does not take the value \"No such crate\""},
        BadData{"read-only field", R"("computed": "x")", "scenes/bad.json: Parent/Child: Probe.computed: is read only"},
        BadData{"unknown configuration name", R"("title": {"config": "noSuchName"})",
                "scenes/bad.json: Parent/Child: Probe.title: no configuration value noSuchName"}),
    [](const ::testing::TestParamInfo<BadData>& info) {
        std::string name;
        // GoogleTest takes only letters, digits and underscores in these names, so "unknown field"
        // becomes "unknown_field". The cast is needed because std::isalnum is undefined for
        // negative char values.
        for (const char* c = info.param.kind; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// One call bound to a widget's event, ahead of a good one ("Store Note"): a good call runs first
// and is labelled with its "Class.Operation"; a bad one is one error line and is left out.
struct Binding {
    const char* kind;
    const char* widget;    // Button (clicked), Toggle (turned on) or Slider (set to 0.25)
    const char* call;      // the call's entry
    const char* outcome;   // what the journal gets first, or the error line's end
    // Picks how outcome is read: a journal entry if true, the end of the error line if false.
    bool good;
};

class SceneFileBinding : public SceneFile, public ::testing::WithParamInterface<Binding> {};

TEST_P(SceneFileBinding, RunsInOrderOrIsOneErrorLine) {
    const Binding& b = GetParam();
    // Made a std::string so that the comparisons below are by content; == on two const char
    // pointers would compare addresses.
    const std::string widget = b.widget;
    const std::string event = widget == "Button" ? "onClick" : "onValueChanged";
    // The call under test is first in the list and Probe.Note second, hence the [0] in the
    // expected error line. Store is listed before the widget and carries the Probe that both calls
    // act on.
    const std::string text = std::string(R"({"scene": "bind", "objects": [{"name": "Store", "components": [{"class": "Probe"}]},
        {"name": "Canvas", "children": [{"name": "Widget", "components": [{"class": ")") + b.widget + R"(", "fields": {
        ")" + event + R"(": [)" + b.call + R"(, {"target": "Store", "call": "Probe.Note"}]}}]}]}]})";
    EXPECT_EQ(open("bind", text, "scenes/bind.json"), b.good ? 0 : 1);
    GameObject& object = *named("Canvas").findChild("Widget");
    if (b.good) EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    else EXPECT_EQ(errorLines(), std::vector<std::string>{"scenes/bind.json: Canvas/Widget: " + widget + "." + event + "[0]: " + b.outcome});
    // Exactly one of these three fires the event, with no value from the button, true from the
    // toggle and 0.25 from the slider.
    if (widget == "Button") object.getComponent<engine::Button>()->click();
    if (widget == "Toggle") object.getComponent<engine::Toggle>()->setIsOn(true);
    if (widget == "Slider") object.getComponent<engine::Slider>()->setValue(0.25f);
    // Note is expected in both cases: a bad call is dropped at load and must not take its
    // neighbour with it.
    std::vector<std::string> expected{"Store Note"};
    if (b.good) expected.insert(expected.begin(), b.outcome);
    EXPECT_EQ(journal, expected);
    engine::FieldList fields(event);
    // The event's component is the last one on the object, since the scene text gives the widget
    // just that one.
    object.components().back()->listFields(fields);
    // The label is taken from the call's own JSON, so the table needs no column for it. In the bad
    // cases it is read too, but not expected in the list.
    const std::string label = nlohmann::json::parse(b.call)["call"].get<std::string>();
    // A field's value as text: for the "whole number" case it is "[Probe.Add, Probe.Note]", and
    // for a bad call "[Probe.Note]".
    EXPECT_EQ(fields.find(event)->read(), b.good ? "[" + label + ", Probe.Note]" : "[Probe.Note]");
}

// A call without an argument gets the widget's value if the types agree: the slider's 0.25 fits
// Scale, but not Add, which wants a whole number. An argument in the text wins over that value, so
// Scale gets 9. A whole number is taken for a float, as with 2, yet 0 is not taken for false.
// Mismatches are found while loading, before any event fires.
INSTANTIATE_TEST_SUITE_P(
    Calls, SceneFileBinding,
    ::testing::Values(
        Binding{"no parameter", "Button", R"({"target": "Store", "call": "Probe.Note"})", "Store Note", true},
        Binding{"whole number", "Button", R"({"target": "Store", "call": "Probe.Add", "argument": 3})", "Store Add 3", true},
        Binding{"whole number into a float", "Button", R"({"target": "Store", "call": "Probe.Scale", "argument": 2})",
                "Store Scale 2", true},
        Binding{"text", "Button", R"({"target": "Store", "call": "Probe.Say", "argument": "hi"})", "Store Say hi", true},
        Binding{"slider passes its value", "Slider", R"({"target": "Store", "call": "Probe.Scale"})", "Store Scale 0.25", true},
        Binding{"argument beats the value", "Slider", R"({"target": "Store", "call": "Probe.Scale", "argument": 9})",
                "Store Scale 9", true},
        Binding{"toggle with an argument", "Toggle", R"({"target": "Store", "call": "Probe.Add", "argument": 4})",
                "Store Add 4", true},
        Binding{"no such object", "Button", R"({"target": "Stroe", "call": "Probe.Note"})", "no object Stroe in the file", false},
        Binding{"no such component", "Button", R"({"target": "Canvas", "call": "Probe.Note"})", "no Probe on Canvas", false},
        Binding{"no such operation", "Button", R"({"target": "Store", "call": "Probe.Nope"})", "Probe has no operation Nope", false},
        Binding{"not Class.Operation", "Button", R"({"target": "Store", "call": "Note"})",
                "a call is \"Class.Operation\", not \"Note\"", false},
        Binding{"no such object operation", "Button", R"({"target": "Store", "call": "GameObject.Destroy"})",
                "GameObject has no operation Destroy", false},
        Binding{"missing argument", "Button", R"({"target": "Store", "call": "Probe.Add"})",
                "Probe.Add needs an argument: a whole number", false},
        Binding{"value of the wrong type", "Slider", R"({"target": "Store", "call": "Probe.Add"})",
                "Probe.Add needs an argument: a whole number", false},
        Binding{"toggle value into a float", "Toggle", R"({"target": "Store", "call": "Probe.Scale"})",
                "Probe.Scale needs an argument: a number", false},
        Binding{"argument of the wrong type", "Button", R"({"target": "Store", "call": "Probe.Add", "argument": "three"})",
                "Probe.Add takes a whole number, not \"three\"", false},
        Binding{"argument to no parameter", "Button", R"({"target": "Store", "call": "Probe.Note", "argument": 1})",
                "Probe.Note takes no argument, not 1", false},
        Binding{"bool argument of SetActive", "Button", R"({"target": "Store", "call": "GameObject.SetActive", "argument": 0})",
                "GameObject.SetActive takes true or false, not 0", false},
        Binding{"unknown key", "Button", R"({"target": "Store", "call": "Probe.Add", "argumnet": 3})",
                "unknown key argumnet", false}),
    [](const ::testing::TestParamInfo<Binding>& info) {
        std::string name;
        // Spaces and full stops both turn into underscores, so two kinds that differ only in those
        // would get the same name, which GoogleTest refuses.
        for (const char* c = info.param.kind; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(SceneFile, AToggleSwitchesAnObjectWithItsOwnValue) {
    // The call has no argument, so SetActive gets the toggle's own state. Panel starts inactive,
    // which also shows that a call can be bound to an inactive object.
    ASSERT_EQ(open("toggle", R"({"scene": "toggle", "objects": [{"name": "Panel", "active": false},
        {"name": "Switch", "components": [{"class": "Toggle", "fields": {"onValueChanged": [
            {"target": "Panel", "call": "GameObject.SetActive"}]}}]}]})"),
              0);
    auto* toggle = named("Switch").getComponent<engine::Toggle>();
    // Panel has to follow in both directions, so a call that only ever passed true would fail at
    // the second check.
    toggle->setIsOn(true);
    EXPECT_TRUE(named("Panel").activeSelf());
    toggle->setIsOn(false);
    EXPECT_FALSE(named("Panel").activeSelf());
}

TEST_F(SceneFile, ACallWhoseTargetIsDestroyedIsDroppedAndTheOthersStillRun) {
    ASSERT_EQ(open("gone", R"({"scene": "gone", "objects": [{"name": "Store", "components": [{"class": "Probe"}]},
        {"name": "Shop", "components": [{"class": "Probe"}]},
        {"name": "Play", "components": [{"class": "Button", "fields": {"onClick": [
            {"target": "Store", "call": "Probe.Add", "argument": 1}, {"target": "Shop", "call": "Probe.Add", "argument": 2},
            {"target": "Store", "call": "GameObject.SetActive", "argument": false}]}}]}]})"),
              0);
    // A frame passes between the destruction and the click, so the calls are tried once the object
    // is gone, not in the same frame.
    engine::destroy(named("Store"));
    runFrames(1);
    auto* play = named("Play").getComponent<engine::Button>();
    // The click still counts as handled although two of its three calls have lost their target.
    EXPECT_TRUE(play->click());
    // The call that is left stands between the two dropped ones, so skipping the first must not
    // end the list.
    EXPECT_EQ(journal, std::vector<std::string>{"Shop Add 2"});
    EXPECT_TRUE(errorLines().empty());
    // Written back, the calls to what is gone are left out.
    const std::string text = engine::writeSceneFile(app.scenes().active());
    EXPECT_EQ(text.find("\"target\": \"Store\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"target\": \"Shop\""), std::string::npos) << text;
}

// A rig with references and calls of its own, between its own objects.
constexpr const char* rigTemplate = R"({
  "template": "player rig",
  "objects": [{"name": "player rig", "tag": "Respawn", "transform": {"position": [0, 5, 0]},
    "components": [{"class": "Probe", "fields": {"count": 3, "title": "rig"}},
                   {"class": "Button", "fields": {"onClick": [{"target": "player rig/Camera/Gun", "call": "Probe.Add", "argument": 5}]}}],
    "children": [{"name": "Camera", "children": [{"name": "Gun",
      "components": [{"class": "Probe", "fields": {"count": 1, "target": "player rig/Camera"}}]}]}]}]
})";

class SceneFileInstance : public SceneFile {
protected:
    // The base constructor has already emptied the journal and added the crate template; this adds
    // the rig beside it.
    SceneFileInstance() {
        engine::TemplateLibrary::current().add(reader.makeTemplate(engine::parseSceneFile("rig.json", rigTemplate)));
    }
    // A scene of the instance entry, an "Enemy" and a "Watcher" that refers into the instance.
    int openWith(const std::string& instance) {
        // Watcher refers to Player/Camera and Player/Camera/Gun, so each instance entry has to be
        // named "Player" and end up with both children. Otherwise its two references would add
        // error lines of their own.
        return open("instance", R"({"scene": "instance", "objects": [)" + instance + R"(,
            {"name": "Enemy", "components": [{"class": "Probe"}]},
            {"name": "Watcher", "components": [{"class": "Probe", "fields": {"target": "Player/Camera", "partner": "Player/Camera/Gun"}}]}]})",
                    "scenes/t.json");
    }
};

TEST_F(SceneFileInstance, IsACopyOfTheTemplateWithTheEntryAndItsOverridesOnTop) {
    // An override's "object" path starts below the instance's root, so it is "Camera/Gun" and not
    // "Player/Camera/Gun". Without that key the override is for the root itself, as in the second
    // one.
    ASSERT_EQ(openWith(R"({"name": "Player", "template": "player rig", "tag": "Player", "transform": {"position": [1, 2, 3]},
        "children": [{"name": "Extra"}], "components": [{"class": "Slider"}],
        "overrides": [{"object": "Camera/Gun", "class": "Probe", "fields": {"count": 30, "partner": "Enemy"}},
                      {"class": "Probe", "fields": {"title": "root"}}]})"),
              0);
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    GameObject& player = named("Player");
    // The entry's tag and position replace the template's "Respawn" and [0, 5, 0].
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(player.transform().localPosition(), (engine::Vector3{1, 2, 3}));
    // Children and components of the entry are added to those of the template; Camera and the
    // button are still there below.
    EXPECT_NE(player.findChild("Extra"), nullptr);
    EXPECT_NE(player.getComponent<engine::Slider>(), nullptr);
    // The override for the root sets only the title, so count keeps the 3 of the template.
    EXPECT_EQ(player.getComponent<Probe>()->count, 3);
    EXPECT_EQ(player.getComponent<Probe>()->title, "root");
    GameObject* camera = player.findChild("Camera");
    ASSERT_NE(camera, nullptr);
    GameObject* gun = camera->findChild("Gun");
    ASSERT_NE(gun, nullptr);
    Probe& gunProbe = *gun->getComponent<Probe>();
    EXPECT_EQ(gunProbe.count, 30);
    // The template says "player rig/Camera", yet the root is now named "Player": the copy's own
    // references follow its objects, not the name.
    EXPECT_EQ(gunProbe.target.get(), camera);
    // References in an override are looked up in the scene, which lets the copy point at an object
    // outside itself.
    EXPECT_EQ(gunProbe.partner.get(), named("Enemy").getComponent<Probe>());
    // The scene reaches into the copy by its paths.
    EXPECT_EQ(probeOn("Watcher").target.get(), camera);
    EXPECT_EQ(probeOn("Watcher").partner.get(), &gunProbe);
    // The copy's own call reaches its own gun.
    player.getComponent<engine::Button>()->click();
    // The call in the template has the argument 5 and aims at the gun by the template's own path;
    // the name in the entry is that of the copied object.
    EXPECT_EQ(journal, std::vector<std::string>{"Gun Add 5"});

    // Written back it is plain objects, and reads back the same.
    const std::string first = built;
    // The scene read from the written text must give the same text once more. The 14 below is the
    // length of "instance again", the name it was opened under.
    ASSERT_EQ(open("instance again", first), 0);
    std::string again = built;
    again.replace(again.find("instance again"), 14, "instance");
    EXPECT_EQ(again, first);
}

TEST_F(SceneFileInstance, AMissingTemplateIsOneLineAndTheObjectIsBuiltWithoutIt) {
    // The entry brings its own Camera and Gun, so Watcher's references are found and the misspelt
    // template name is the only error.
    EXPECT_EQ(openWith(R"({"name": "Player", "template": "player rgi", "tag": "Player",
        "children": [{"name": "Camera", "children": [{"name": "Gun", "components": [{"class": "Probe"}]}]}]})"),
              1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"scenes/t.json: Player: template: no template player rgi"});
    EXPECT_EQ(named("Player").tag(), "Player");
    EXPECT_EQ(probeOn("Watcher").target.get(), named("Player").findChild("Camera"));
}

// A bad override is one error line; the good one after it still applies (the gun's count is 30).
struct BadOverride {
    const char* kind;
    // An entry of the "overrides" list, placed before the good one, so its index is 0.
    const char* change;
    const char* expected;
};

class SceneFileBadOverride : public SceneFileInstance, public ::testing::WithParamInterface<BadOverride> {};

TEST_P(SceneFileBadOverride, IsOneErrorLine) {
    EXPECT_EQ(openWith(std::string(R"({"name": "Player", "template": "player rig", "overrides": [)") + GetParam().change +
                       R"(, {"object": "Camera/Gun", "class": "Probe", "fields": {"count": 30}}]})"),
              1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{GetParam().expected});
    // In the "no such field" case both overrides are for this same Probe, so the first one's
    // failure must not block the second.
    EXPECT_EQ(named("Gun").getComponent<Probe>()->count, 30);
}

// With no object found, the line can give only the index of the override; the other cases name the
// object they reached. The last case uses a path that is right inside the template but not in the
// scene, where the root is called "Player" and not "player rig".
INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneFileBadOverride,
    ::testing::Values(
        BadOverride{"no such object", R"({"object": "Camera/Gnu", "class": "Probe", "fields": {"count": 2}})",
                    "scenes/t.json: Player: overrides[0]: no object Camera/Gnu in Player"},
        BadOverride{"no such component", R"({"object": "Camera", "class": "Probe", "fields": {"count": 2}})",
                    "scenes/t.json: Player/Camera: Probe: no Probe on Player/Camera"},
        BadOverride{"no such field", R"({"object": "Camera/Gun", "class": "Probe", "fields": {"cuont": 2}})",
                    "scenes/t.json: Player/Camera/Gun: Probe.cuont: no field cuont in Probe"},
        BadOverride{"reference outside the scene", R"({"class": "Probe", "fields": {"target": "player rig/Camera"}})",
                    "scenes/t.json: Player: Probe.target: no object player rig/Camera in the file"}),
    [](const ::testing::TestParamInfo<BadOverride>& info) {
        std::string name;
        for (const char* c = info.param.kind; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(SceneFile, ATemplateThatHoldsACopyOfItselfStopsAtOneLine) {
    // Each copy of loop would hold an Inner that is again a copy of loop, so filling it in would
    // never end. The reader has to notice this and stop.
    engine::TemplateLibrary::current().add(reader.makeTemplate(engine::parseSceneFile("loop.json", R"({"template": "loop",
        "objects": [{"name": "loop", "children": [{"name": "Inner", "template": "loop"}]}]})")));
    GameObject* copy = engine::instantiate(*engine::TemplateLibrary::current().find("loop"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"loop.json: template: a copy of loop holds a copy of itself"});
    // The inner object itself stays; it is the copying inside it that stops.
    EXPECT_NE(copy->findChild("Inner"), nullptr);
}

TEST_F(SceneFile, AnUnknownComponentClassIsOneLineAndTheObjectStays) {
    // The unknown class stands before a good one in the same list, so the last check shows that
    // the reader went on with the next component.
    EXPECT_EQ(open("bad", R"({"scene": "bad", "objects": [{"name": "A", "components": [
        {"class": "Porbe", "fields": {"count": 1}}, {"class": "Probe", "fields": {"count": 7}}]}]})",
                   "scenes/bad.json"),
              1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"scenes/bad.json: A: Porbe: no component class Porbe"});
    EXPECT_EQ(probeOn("A").count, 7);
}

// Objects nested through "children" that many levels deep, the innermost named "Deepest".
std::string nestedChildren(int levels) {
    std::string text = R"({"scene": "deep", "objects": [)";
    // Each round opens an object and its list, and the second loop closes them in reverse. With
    // levels = 1 the text has one "N" whose only child is "Deepest".
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "Deepest"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    // Closes the "objects" list and the outermost object.
    return text + "]}";
}

TEST_F(SceneFile, AFileThatDoesNotParseIsOneLineAndAnEmptyScene) {
    // 1e400 is past the largest double, about 1.8e308, so the JSON library refuses the number. The
    // two deep cases are well-formed JSON, so it is the depth alone that stops them, through
    // objects in one and bare lists in the other.
    const struct {
        const char* kind;
        std::string text;
        std::string says;  // how the line goes on after "does not parse: "
    } cases[] = {
        {"not JSON", R"({"scene": "broken", "objects": [{"name": "A",}]})", "[json.exception.parse_error"},
        {"a number too large for a double", R"({"scene": "broken", "objects": [{"name": "A", "layer": 1e400}]})",
         "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"objects nested 30,000 deep", nestedChildren(30000), "it nests deeper than 256 levels"},
        {"lists nested 30,000 deep", R"({"scene": "broken", "objects": [{"name": "A", "children": )" +
                                         std::string(30000, '[') + std::string(30000, ']') + "}]}",
         "it nests deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        // All cases share one app, so the log is emptied to count the lines of this case alone.
        app.log().clear();
        const std::string scene = std::string("broken ") + c.kind;
        // open() dereferences the parsed file, so parseSceneFile has to return an object even for
        // text it cannot read. The scene is then built empty and still opened under its name, as
        // the last checks show.
        EXPECT_EQ(open(scene, c.text, "scenes/broken.json"), 1) << c.kind;
        ASSERT_EQ(errorLines().size(), 1u) << c.kind;
        // Only the start is compared, because the JSON library's message may go on with details
        // such as the position.
        EXPECT_TRUE(errorLines()[0].starts_with("scenes/broken.json: does not parse: " + c.says)) << errorLines()[0];
        EXPECT_EQ(app.scenes().active().name(), scene);
        EXPECT_TRUE(app.scenes().active().rootObjects().empty());
    }
}

TEST_F(SceneFile, ObjectsNestedBelowTheDepthLimitLoad) {
    // Each level of children is two levels of the file: the object and its list.
    EXPECT_EQ(open("deep", nestedChildren(120)), 0);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
    EXPECT_NE(app.world().find("Deepest"), nullptr);
}

// A scene file on the disk: only a regular file below the size limit is read; anything else is one
// line that says what is there instead.
TEST(SceneFileOnDisk, OnlyARegularFileBelowTheLimitIsRead) {
    TemporaryFolder folder;
    const std::filesystem::path good = folder.path() / "good.json", fifo = folder.path() / "fifo.json",
                                huge = folder.path() / "huge.json", sub = folder.path() / "sub";
    // The unnamed stream is destroyed at the end of the statement, so the text is on the disk
    // before the file is read.
    std::ofstream(good) << R"({"scene": "good", "objects": []})";
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait without end. The
    // reader has to look at the kind of file first, or the test hangs.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(sub);
    // resize_file needs a file that exists, hence the one space. The new size is a single byte
    // over the limit.
    std::ofstream(huge) << " ";
    std::filesystem::resize_file(huge, engine::sceneFileSizeLimit + 1);  // sparse: nothing is written
    const struct {
        std::filesystem::path path;
        const char* why;  // empty: read
    } cases[] = {
        {good, ""},
        {sub, "it is a folder"},
        {fifo, "it is a FIFO"},
        {"/dev/zero", "it is a device"},
        {huge, "it is larger than 64 MB"},
    };
    for (const auto& c : cases) {
        // A new app for each case starts with an empty log and has to exist before the read, which
        // reports its errors there.
        engine::App app;
        std::shared_ptr<const engine::SceneFile> read = engine::readSceneFile(c.path);
        // A path that exists gives an object even when it is refused; parsed() tells the two
        // apart.
        ASSERT_NE(read, nullptr) << c.path;
        std::vector<std::string> errors;
        for (const auto& line : app.log().lines()) errors.push_back(line.text);
        if (std::string(c.why).empty()) {
            EXPECT_TRUE(read->parsed()) << c.path;
            EXPECT_EQ(read->name(), "good");
            EXPECT_EQ(errors, std::vector<std::string>{});
        } else {
            EXPECT_FALSE(read->parsed()) << c.path;
            // The line starts with the full path as it was passed in, followed by the reason from
            // the table.
            EXPECT_EQ(errors, std::vector<std::string>{c.path.string() + ": cannot be read: " + c.why});
        }
    }
    // A missing file is the one case that gives null, so a caller can tell it from a file that is
    // there but was refused.
    EXPECT_EQ(engine::readSceneFile(folder.path() / "missing.json"), nullptr);
}

// Values that the components would take but that no level designer means: one error line naming
// the object, the component and the field, and the value is left out.
TEST_F(SceneFile, ValuesNoLevelDesignerMeansAreOneLineEach) {
    // Mass and volume may be 0, while the clip plane and each axis of a scale must be above it.
    // -1e308 is past the float range as well, but the line is about the limit of 0. Two children
    // with one name are refused because a path such as A/B could mean either.
    const struct {
        const char* object;  // the entry's keys besides its name
        const char* expected;
    } cases[] = {
        {R"("components": [{"class": "Rigidbody", "fields": {"mass": -1}}])", "v.json: A: Rigidbody.mass: must be 0 or more, not -1"},
        {R"("components": [{"class": "AudioSource", "fields": {"volume": -0.5}}])",
         "v.json: A: AudioSource.volume: must be 0 or more, not -0.5"},
        {R"("components": [{"class": "Camera", "fields": {"farClipPlane": -1e308}}])",
         "v.json: A: Camera.farClipPlane: must be above 0, not -1e+308"},
        {R"("components": [{"class": "Camera", "fields": {"farClipPlane": 0}}])", "v.json: A: Camera.farClipPlane: must be above 0, not 0"},
        {R"("transform": {"scale": [1, 0, 1]})", "v.json: A: transform.scale: must be above 0 on every axis, not [1,0,1]"},
        {R"("transform": {"scale": [-1, 1, 1]})", "v.json: A: transform.scale: must be above 0 on every axis, not [-1,1,1]"},
        {R"("children": [{"name": "B"}, {"name": "C"}, {"name": "B"}])", "v.json: A: children: two children are named B"},
    };
    int scene = 0;
    for (const auto& c : cases) {
        app.log().clear();
        const std::string text = std::string(R"({"scene": "v", "objects": [{"name": "A", )") + c.object + "}]}";
        // The counter gives each case its own scene name, "values 1", "values 2" and so on, as
        // they are all added to the same app.
        EXPECT_EQ(open("values " + std::to_string(++scene), text, "v.json"), 1) << c.object;
        EXPECT_EQ(errorLines(), std::vector<std::string>{c.expected});
    }
    // The bad values are not written.
    app.log().clear();
    // Two errors on one object, one for the scale and one for the mass; both are counted and the
    // object is still built.
    EXPECT_EQ(open("kept", R"({"scene": "kept", "objects": [{"name": "K", "transform": {"scale": [0, 0, 0]},
        "components": [{"class": "Rigidbody", "fields": {"mass": -5}}]}]})"),
              2);
    // The refused scale leaves the object at its default of 1 and not at the 0 from the text.
    EXPECT_EQ(named("K").transform().localScale().x, 1);
    EXPECT_EQ(named("K").getComponent<engine::Rigidbody>()->mass, 1.0f);  // its default

    app.log().clear();
    // Root objects follow the same rule as children, but have no parent to name, so the line says
    // "objects".
    EXPECT_EQ(open("roots", R"({"scene": "roots", "objects": [{"name": "A"}, {"name": "A"}]})", "v.json"), 1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"v.json: objects: two objects are named A"});

    // At the edges the values are what a designer may mean.
    app.log().clear();
    // Each value is at or just inside its limit: 0 where 0 is allowed, and small positive numbers,
    // 0.01 and 0.5, where it is not.
    EXPECT_EQ(open("edges", R"({"scene": "edges", "objects": [{"name": "A", "transform": {"scale": [0.01, 1, 1]},
        "components": [{"class": "Rigidbody", "fields": {"mass": 0}}, {"class": "AudioSource", "fields": {"volume": 0}},
                       {"class": "Camera", "fields": {"farClipPlane": 0.5}}]}]})"),
              0);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(SceneFile, ObjectDataOfTheWrongShapeIsOneLineEach) {
    // Four mistakes on A and one object without a name make five. The key "nom" gets no line of
    // its own, as the missing name is reported instead.
    EXPECT_EQ(open("bad", R"({"scene": "bad", "objects": [{"name": "A", "layer": "UI", "tags": "x",
        "transform": {"position": [1, 2]}, "visual": {"shape": "Cube"}}, {"nom": "B"}]})",
                   "s.json"),
              5);
    // The order matters too: A's lines come first, then the one for the nameless object, which has
    // no object path to show.
    EXPECT_EQ(errorLines(), (std::vector<std::string>{
                                "s.json: A: layer: takes a whole number, not \"UI\"",
                                "s.json: A: tags: unknown key",
                                "s.json: A: transform.position: takes [x, y, z], not [1,2]",
                                "s.json: A: visual.shape: takes Box, Sphere, Capsule, Cylinder or Plane, not \"Cube\"",
                                "s.json: name: an object needs a name (a text)",
                            }));
    // A is still built in spite of its four bad entries.
    EXPECT_NE(app.world().find("A"), nullptr);
}

}  // namespace
