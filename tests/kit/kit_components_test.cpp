#include "kit/kit_components.h"

#include "tests/support/app_fixture.h"

namespace {

class KitComponents : public AppTest {};

// Level design adds kit components with no other set-up: each must then live through frames,
// hiding and showing, with its fields readable and no error line.
TEST_F(KitComponents, EachCanBeMadeBareAndLivesThroughFramesAndActivation) {
    engine::ComponentRegistry registry;
    kit::addKitComponents(registry);
    ASSERT_FALSE(registry.entries().empty());
    std::vector<engine::GameObject*> holders;
    for (const auto& entry : registry.entries()) {
        engine::GameObject& holder = make(entry.name);
        EXPECT_EQ(entry.add(holder).typeName(), entry.name);
        holders.push_back(&holder);
    }
    runFrames(2);
    for (engine::GameObject* holder : holders) holder->setActive(false);
    runFrames(1);
    for (engine::GameObject* holder : holders) holder->setActive(true);
    runFrames(2);
    for (engine::GameObject* holder : holders) {
        engine::FieldList fields;
        holder->components().front()->listFields(fields);
        for (const engine::Field& field : fields.fields()) {
            EXPECT_FALSE(field.name.empty()) << holder->name();
            (void)field.read();
        }
    }
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

}  // namespace
