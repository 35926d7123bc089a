/*
 * Checks what remains in the world's object list and in an object's component list after destroy.
 * Each test builds named objects through the fixture, destroys some, and runs a frame so that the
 * removal takes effect. The survivors are then compared by name or address, which shows both that
 * the right ones went and that their order held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

class PruneMarker : public Component {
    ENGINE_COMPONENT(PruneMarker)
};

class Pruning : public AppTest {
protected:
    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (auto& o : app.world().objects()) found.push_back(o->name());
        return found;
    }
};

TEST_F(Pruning, DestroyedObjectsLeaveTheRestInCreationOrder) {
    std::vector<GameObject*> made;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) made.push_back(&make(name));
    make("c child", made[2]);
    for (GameObject* o : made) o->setTag("Enemy");
    // Takes out the first, a middle and the last of the six. The child was created after f, so the
    // list also loses two entries in a row at its end.
    destroy(*made[0]);
    destroy(*made[2]);  // with its child
    destroy(*made[5]);
    runFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "d", "e"}));
    EXPECT_EQ(findWithTag("Enemy"), made[1]);

    // Objects made after a prune keep coming after the older ones.
    make("g");
    destroy(*made[3]);
    runFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "e", "g"}));
}

TEST_F(Pruning, ADestroyedComponentLeavesItsObjectAndTheOthers) {
    GameObject& holder = make("holder");
    PruneMarker& first = holder.addComponent<PruneMarker>();
    // Two components of one type on one object, so removal has to pick by identity; a removal by
    // type would take both or the wrong one.
    PruneMarker& second = holder.addComponent<PruneMarker>();
    GameObject& other = make("other");
    other.addComponent<PruneMarker>();
    destroy(first);
    runFrames(1);
    ASSERT_EQ(holder.components().size(), 1u);
    EXPECT_EQ(holder.components()[0].get(), &second);
    EXPECT_EQ(other.components().size(), 1u);
    EXPECT_EQ(names(), (std::vector<std::string>{"holder", "other"}));
}

}  // namespace
