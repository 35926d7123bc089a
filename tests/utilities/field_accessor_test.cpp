/*
 * Reads and writes fields of other objects' components through a text path made of the component
 * type and the field name, as a number or as plain text. The fixture puts a sentry, a unit and an
 * empty tools object in one world; a test adds an accessor to the tools object and compares what
 * it returns with the field itself. Refused calls must leave the field as it was, and the last
 * test counts their error lines.
 */
#include "utilities/field_accessor.h"

#include "damage/unit_health.h"
#include "missions/sentry_health.h"
#include "tests/support/app_fixture.h"
#include "utilities/float_health_accessor.h"
#include "utilities/int_health_accessor.h"

using commando::FieldAccessor;
using commando::FloatHealthAccessor;
using commando::IntHealthAccessor;

namespace {

class FieldAccessorTest : public AppTest {
protected:
    // The member initialisers below run before this body, so sentry already refers to a live
    // component here.
    FieldAccessorTest() { sentry.Health = 30; }

    commando::EnemyHealth& sentry = make("Sentry").addComponent<commando::EnemyHealth>();
    commando::UnitHealth& unit = make("Unit").addComponent<commando::UnitHealth>();
    engine::GameObject& tools = make("Tools");
};

TEST_F(FieldAccessorTest, TheIntegerVariantReadsAndWritesASentrysHitPoints) {
    auto& accessor = tools.addComponent<IntHealthAccessor>();
    EXPECT_EQ(accessor.fieldPath, "EnemyHealth.Health");
    EXPECT_EQ(accessor.GetHealth(), 30);
    // Negative hit points are stored as given, with no clamp at 0.
    EXPECT_TRUE(accessor.SetHealth(-12));
    EXPECT_EQ(sentry.Health, -12);
    EXPECT_EQ(accessor.GetHealth(), -12);
}

TEST_F(FieldAccessorTest, TheFloatVariantReadsAndWritesAUnitsHealth) {
    auto& accessor = tools.addComponent<FloatHealthAccessor>();
    EXPECT_EQ(accessor.fieldPath, "UnitHealth.health");
    unit.health = 62.5f;
    EXPECT_EQ(accessor.GetHealth(), 62.5f);
    EXPECT_TRUE(accessor.SetHealth(0.1f));
    EXPECT_EQ(unit.health, 0.1f);  // written in its shortest form, read back exactly
}

TEST_F(FieldAccessorTest, AnyFieldReadsAndWritesAsText) {
    auto& accessor = tools.addComponent<FieldAccessor>();
    accessor.fieldPath = "UnitHealth.invincible";
    EXPECT_EQ(accessor.GetValue(), "false");
    EXPECT_TRUE(accessor.SetValue("true"));
    EXPECT_TRUE(unit.invincible);
    // Text that is no bool is refused, and the true written before it stays.
    EXPECT_FALSE(accessor.SetValue("maybe"));
    EXPECT_TRUE(unit.invincible);
}

TEST_F(FieldAccessorTest, MissingComponentsFieldsAndValuesOfAnotherKindAreErrorLinesAndNoValue) {
    auto& ints = tools.addComponent<IntHealthAccessor>();
    ints.fieldPath = "Nothing.Health";
    EXPECT_EQ(ints.GetHealth(), std::nullopt);
    EXPECT_FALSE(ints.SetHealth(3));
    ints.fieldPath = "EnemyHealth.Armour";
    EXPECT_EQ(ints.GetHealth(), std::nullopt);
    ints.fieldPath = "UnitHealth.health";  // a float: not a whole number when it has a fraction
    unit.health = 12.5f;
    EXPECT_EQ(ints.GetHealth(), std::nullopt);
    auto& floats = tools.addComponent<FloatHealthAccessor>();
    floats.fieldPath = "UnitHealth.damageTemplate";
    EXPECT_EQ(floats.GetHealth(), std::nullopt);
    // One line for each failed call: two for the missing component, then one each for the missing
    // field, the fraction and the damage template.
    EXPECT_EQ(errorLines().size(), 5u);
}

}  // namespace
