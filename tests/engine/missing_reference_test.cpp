#include <vector>

#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Reaches through one of its empty references: a field, an element of a list field, or a copy that
// no field holds.
class Reacher : public engine::Component {
    ENGINE_COMPONENT(Reacher)
public:
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(), Ref<GameObject>()};
    int which = 0;
    bool perFrame = true;

    void listFields(engine::FieldList& fields) override {
        COMMANDO_FIELD(fields, target);
        COMMANDO_FIELD(fields, targets);
    }
    void update() override {
        if (perFrame) reach();
    }
    void reach() {
        if (which == 0) target->setActive(true);
        if (which == 1) targets[1]->setActive(true);
        if (which == 2) {
            Ref<GameObject> copy = target;
            copy->setActive(true);
        }
    }
    engine::Sequence later() {
        co_await engine::seconds(0.1f);
        reach();
    }
};

class MissingReferenceLines : public AppTest {};

// The error line of an empty reference names the scene, the object, the component and the field
// that holds it, so that the scene data to fix can be found.
TEST_F(MissingReferenceLines, NameTheSceneObjectComponentAndField) {
    struct Case {
        int which;
        std::string line;
    };
    const std::vector<Case> cases{
        {0, "Reacher.update on holder failed: an empty reference was used (test: holder: Reacher.target)"},
        {1, "Reacher.update on holder failed: an empty reference was used (test: holder: Reacher.targets[1])"},
        {2, "Reacher.update on holder failed: an empty reference was used"},
    };
    for (const Case& c : cases) {
        GameObject& holder = make("holder");
        holder.addComponent<Reacher>().which = c.which;
        runFrames(1);
        ASSERT_FALSE(errorLines().empty());
        EXPECT_EQ(errorLines().back(), c.line);
        engine::destroy(holder);
        runFrames(1);
    }
}

TEST_F(MissingReferenceLines, AStoppedSequenceNamesTheFieldToo) {
    auto& reacher = make("holder").addComponent<Reacher>();
    reacher.perFrame = false;
    reacher.which = 1;
    reacher.startSequence(reacher.later());
    runSeconds(0.2f);
    ASSERT_FALSE(errorLines().empty());
    EXPECT_NE(errorLines().front().find("Sequence of Reacher on holder stopped: an empty reference was used "
                                        "(test: holder: Reacher.targets[1])"),
              std::string::npos)
        << errorLines().front() << " / " << errorLines().size() << " / " << errorLines().back();
}

}  // namespace
