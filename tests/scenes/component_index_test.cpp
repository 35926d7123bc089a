/*
 * Makes each component of the index by its entry, on an object of its own, and reads its fields,
 * so that a name listed twice, a type name that differs from its entry or a repeated field fails
 * here.
 */
#include "scenes/component_index.h"

#include <set>

#include "tests/support/app_fixture.h"

namespace {

class ComponentIndex : public AppTest {};

TEST_F(ComponentIndex, EveryComponentCanBeMadeFromTheIndexAndListsReadableFields) {
    const auto& index = commando::componentIndex();
    std::set<std::string> names;
    for (const auto& entry : index.entries()) {
        EXPECT_TRUE(names.insert(entry.name).second) << "listed twice: " << entry.name;
        engine::GameObject& object = make(entry.name + " holder");
        engine::Component& component = entry.add(object);
        EXPECT_EQ(component.typeName(), entry.name);
        engine::FieldList fields;
        component.listFields(fields);
        std::set<std::string> fieldNames;
        for (const auto& field : fields.fields()) {
            EXPECT_TRUE(fieldNames.insert(field.name).second) << entry.name << " lists " << field.name << " twice";
            (void)field.read();
        }
    }
    // The components made above are all still in the world, so these frames run them together with
    // their default fields.
    runFrames(2);
    EXPECT_NE(index.find("LoadingScript"), nullptr);
    EXPECT_EQ(index.subsystems().front(), "engine: render");
}

}  // namespace
