/*
 * Checks how a unit loses, regains and shows its health. Hits go in through OnDamage, simulated
 * time then drives regeneration and respawn, and the results are read from the unit's fields, its
 * effects and the damage overlay. The plain fixture adds the health component on demand, the
 * soldier fixture prepares a full unit while it is inactive, and the bar tests write the health
 * directly and read the widgets after a frame.
 */
#include "damage/unit_health.h"

#include "damage/auto_despawn.h"
#include "damage/damage_overlay.h"
#include "damage/health_bar.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "kit/widgets/label_widget.h"
#include "kit/widgets/slider_widget.h"
#include "kit/widgets/sprite_widget.h"
#include "tests/support/app_fixture.h"
#include "utilities/third_person_controller_demo.h"

using commando::UIDamage;
using commando::UnitHealth;
using engine::GameObject;
using engine::Vector3;

namespace {

class UnitHealthTest : public AppTest {
protected:
    UnitHealthTest() {
        unit.transform().setPosition(start);
        auto& box = unit.addComponent<engine::BoxCollider>();
        box.size = {1, 2, 1};
    }
    // Called by the test and not by the constructor, so the derived soldier fixture can leave this
    // unit without health.
    UnitHealth& addHealth() {
        health = &unit.addComponent<UnitHealth>();
        return *health;
    }
    // An overlay with a flash widget, so that the unit's calls reach something.
    UIDamage& addOverlay() {
        GameObject& canvas = make("Damage Canvas");
        make("Flash", &canvas).addComponent<kit::SpriteWidget>();
        UIDamage& overlay = canvas.addComponent<UIDamage>();
        return overlay;
    }

    // Away from the origin on all axes, so a respawn position that was never recorded would not
    // pass for it.
    const Vector3 start{2, 1, 3};
    GameObject& unit = make("Unit");
    UnitHealth* health = nullptr;
};

TEST_F(UnitHealthTest, AtRestItIsDisabledAndKeepsItsStartAsRespawnPosition) {
    UnitHealth& h = addHealth();
    runFrames(2);
    // A unit at full health has nothing to regenerate, so it switches its own updates off until a
    // hit turns them on.
    EXPECT_FALSE(h.enabled());
    EXPECT_EQ(h.respawnPosition, start);
    EXPECT_EQ(h.health, 100.0f);
}

TEST_F(UnitHealthTest, AHitOf150On100KillsAndHitsWhileDeadChangeNothing) {
    UnitHealth& h = addHealth();
    h.canRespawn = false;
    h.OnDamage("Sentry", 150, {1, 0, 0});
    // Health stops at 0 and does not go to -50.
    EXPECT_EQ(h.health, 0.0f);
    EXPECT_TRUE(h.dead);
    // Kept so that the hit a second later can be shown to leave the time untouched as well as the
    // health.
    const float lastHit = h.lastDamageTime;
    runSeconds(1);
    h.OnDamage("Sentry", 10, {1, 0, 0});
    EXPECT_EQ(h.health, 0.0f);
    EXPECT_EQ(h.lastDamageTime, lastHit);
    // Twice the five seconds after which a unit that can respawn comes back.
    runSeconds(10);
    EXPECT_TRUE(h.dead);  // it cannot respawn
    EXPECT_EQ(h.health, 0.0f);
}

TEST_F(UnitHealthTest, InvincibleUnitsAndHitsOfNothingAreIgnored) {
    UnitHealth& h = addHealth();
    h.OnDamage("Sentry", 0, {});
    h.OnDamage("Sentry", -5, {});
    EXPECT_EQ(h.health, 100.0f);
    // An ignored hit must not count as the last one either, or it would put off regeneration. A
    // negative amount must not heal.
    EXPECT_EQ(h.lastDamageTime, 0.0f);
    h.invincible = true;
    h.OnDamage("Sentry", 500, {});
    EXPECT_EQ(h.health, 100.0f);
    EXPECT_FALSE(h.dead);
}

TEST_F(UnitHealthTest, RegenerationStartsThreeSecondsAfterTheLastHitAndEndsAtExactlyTheMaximum) {
    UnitHealth& h = addHealth();
    h.regenerateSpeed = 10;
    h.OnDamage("Sentry", 40, {});
    EXPECT_TRUE(h.enabled());
    runSeconds(2);
    h.OnDamage("Sentry", 10, {});  // pushes the start back
    // This is 4.5 s after the first hit but only 2.5 s after the second. Health still at 100 - 40
    // - 10 = 50 shows that the wait is counted from the latest hit.
    runSeconds(2.5f);
    EXPECT_EQ(h.health, 50.0f);
    runSeconds(2);  // 4.5 s after the last hit: one or two steps of 10
    // Steps come once a second, and where they fall relative to the hit is not fixed, so a range
    // is checked.
    EXPECT_GE(h.health, 60.0f);
    EXPECT_LE(h.health, 70.0f);
    runSeconds(3);
    EXPECT_GE(h.health, 90.0f);
    h.regenerateSpeed = 7;  // 90 + 7 would pass the maximum
    runSeconds(2);
    // From 90, steps of 7 give 97 and then 104, which is cut to 100. Exact equality proves the
    // cut, and reaching it disables the unit again.
    EXPECT_EQ(h.health, 100.0f);
    EXPECT_FALSE(h.enabled());
    const float full = h.health;
    runSeconds(3);
    EXPECT_EQ(h.health, full);
}

TEST_F(UnitHealthTest, RegenerationWithoutSpeedNeverStarts) {
    UnitHealth& h = addHealth();
    h.OnDamage("Sentry", 30, {});
    // The speed is left at its default, with which a hit does not enable the unit. The 6 s below
    // are twice the usual wait.
    EXPECT_FALSE(h.enabled());
    runSeconds(6);
    EXPECT_EQ(h.health, 70.0f);
}

TEST_F(UnitHealthTest, HitsInQuickSuccessionRegenerateAtTheSetSpeedOnly) {
    UnitHealth& h = addHealth();
    h.regenerateSpeed = 10;
    // Leaves 85, so regeneration goes 95 and then 100, where the step is cut short.
    h.OnDamage("Sentry", 15, {});
    runSeconds(4.5f);  // back to 95, then full: disabled
    EXPECT_EQ(h.health, 100.0f);
    EXPECT_FALSE(h.enabled());
    h.OnDamage("Sentry", 50, {});  // enabled again while the last pass still waits
    runSeconds(4.5f);
    const float regained = h.health;
    // Room for three more steps is needed: from 70 they end at exactly 100. A higher start would
    // meet the maximum and hide a doubled rate.
    ASSERT_LE(regained, 70.0f);
    runSeconds(3);
    EXPECT_EQ(h.health, regained + 30);  // 10 a second: a second regeneration would double it
}

TEST_F(UnitHealthTest, RegenerationAboveFortyPercentSetsTheFlashFloor) {
    UIDamage& overlay = addOverlay();
    UnitHealth& h = addHealth();
    h.regenerateSpeed = 10;
    runFrames(1);
    // A value no step in this test would produce, so any write to the floor shows.
    overlay.minAlpha = 0.9f;
    h.OnDamage("Sentry", 70, {});  // 30: the step to 40 leaves the floor alone
    // Going frame by frame stops right at the step to 40, so each full second below holds one
    // step. The limit of 600 frames ends the loop if health never gets there.
    for (int frame = 0; frame < 600 && h.health < 40; ++frame) runFrames(1);
    ASSERT_EQ(h.health, 40.0f);
    // Neither the hit down to 30 nor the step to 40 wrote the floor: OnDamage leaves it alone, and
    // regeneration sets it only above 40.
    EXPECT_EQ(overlay.minAlpha, 0.9f);
    runSeconds(1);
    EXPECT_EQ(h.health, 50.0f);
    // The floor is 1 - health/100, so 50 gives 0.5 and the next step to 60 gives 0.4.
    EXPECT_NEAR(overlay.minAlpha, 0.5f, 1e-6f);
    runSeconds(1);
    EXPECT_EQ(h.health, 60.0f);
    EXPECT_NEAR(overlay.minAlpha, 0.4f, 1e-6f);
}

// A soldier made inactive so that its fields are set before its health is created.
class SoldierTest : public UnitHealthTest {
protected:
    SoldierTest() {
        unit.setActive(false);  // its collider would push the soldier's body aside
        soldier.transform().setPosition(start);
        soldier.setActive(false);
        soldier.addComponent<engine::BoxCollider>().size = {2, 4, 2};
        body = &soldier.addComponent<engine::Rigidbody>();
        // Without gravity the soldier stays at its start, which the exact positions in the tests
        // depend on.
        body->useGravity = false;
        controller = &soldier.addComponent<commando::ThirdPersonControllerDemo>();
        h = &soldier.addComponent<UnitHealth>();
        // The template carries an AutoDespawn, as a loose effect would. The attached copy must
        // lose it, or the effect would vanish after its time.
        h->damageTemplate = {"Blood", [](GameObject& o) {
                                 o.addComponent<engine::ParticleSystem>();
                                 o.addComponent<commando::AutoDespawn>();
                             }};
        h->ragdollTemplate = {"Ragdoll", [this](GameObject& o) { ragdolls.emplace_back(o); }};
        h->scorchMarkTemplate = {"Scorch", [](GameObject&) {}};
        h->model = model;
        h->controller = *controller;
    }
    // Call this once the fields are set. Activation and the first frame attach the hit effect and
    // prepare the scorch mark from the templates.
    void bringToLife() {
        soldier.setActive(true);
        runFrames(1);
    }

    GameObject& soldier = make("Soldier");
    GameObject& model = make("Model", &soldier);
    engine::Rigidbody* body = nullptr;
    commando::ThirdPersonControllerDemo* controller = nullptr;
    UnitHealth* h = nullptr;
    std::vector<engine::Ref<GameObject>> ragdolls;
};

TEST_F(SoldierTest, TheHitEffectIsAttachedAtStartKeptForGoodAndPlayedTowardTheHit) {
    h->damageEffectCentered = false;
    bringToLife();
    engine::ParticleSystem* effect = h->damageEffect.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->gameObject().parent(), &soldier);
    EXPECT_EQ(effect->transform().localPosition(), Vector3{});
    EXPECT_FALSE(effect->isPlaying());
    // The box is 2 wide and 2 deep, so its half extents there are (1, 1) with length 1.4142, and
    // half of that is 0.7071. The height offset below is half of 4.
    EXPECT_NEAR(h->colliderRadiusHeuristic, 0.70710678f, 1e-5f);  // half of |(1, 1)|
    EXPECT_EQ(h->damageEffectCenterYOffset, 2.0f);
    runSeconds(6);
    ASSERT_TRUE(h->damageEffect);  // never despawned
    EXPECT_EQ(effect->getComponent<commando::AutoDespawn>(), nullptr);

    h->OnDamage("Sentry", 10, {1, 0, 0});
    EXPECT_TRUE(effect->isPlaying());
    const Vector3 facing = effect->transform().forward();
    EXPECT_NEAR(facing.x, 1, 1e-5f);
    const Vector3 at = effect->transform().position();
    // The effect moves from the centre by that radius along the given direction: 2 + 0.7071 in x,
    // 1 + 2 in y, and z stays 3.
    EXPECT_NEAR(at.x, start.x + 0.70710678f, 1e-5f);
    EXPECT_NEAR(at.y, start.y + 2, 1e-5f);
    EXPECT_NEAR(at.z, start.z, 1e-5f);
}

TEST_F(SoldierTest, ACenteredHitEffectStaysAtItsAttachmentPoint) {
    bringToLife();
    // Only the difference is compared, so plays during start-up do not matter.
    const int plays = h->damageEffect->playCount();
    h->OnDamage("Sentry", 10, {0, 0, -1});
    EXPECT_EQ(h->damageEffect->transform().localPosition(), Vector3{});
    EXPECT_EQ(h->damageEffect->playCount(), plays + 1);
}

TEST_F(SoldierTest, DyingLeavesARagdollAndAScorchMarkAndTheUnitComesBackAtItsStart) {
    UIDamage& overlay = addOverlay();
    bringToLife();
    // The mark is made at start and kept inactive. Dying only places it and switches it on.
    ASSERT_TRUE(h->scorchMark);
    EXPECT_FALSE(h->scorchMark->activeSelf());
    overlay.minAlpha = 0.7f;

    // Exactly the full health is enough to kill, with nothing left over.
    h->OnDamage("Sentry", 100, {1, 0, 0});
    EXPECT_TRUE(h->dead);
    EXPECT_FALSE(model.activeSelf());
    EXPECT_FALSE(controller->enabled());
    ASSERT_EQ(ragdolls.size(), 1u);
    EXPECT_EQ(ragdolls[0]->transform().position(), start);
    GameObject& mark = *h->scorchMark;
    EXPECT_TRUE(mark.activeSelf());
    const Vector3 markAt = mark.transform().position();
    EXPECT_NEAR(markAt.x, start.x, 1e-5f);
    // 1 - 2 + 0.1 = -0.9, as the box reaches 2 below the soldier's centre.
    EXPECT_NEAR(markAt.y, start.y - 2 + 0.1f, 1e-5f);  // the bottom of the bounds, raised by 0.1
    EXPECT_NEAR(markAt.z, start.z, 1e-5f);
    const float turn = mark.transform().eulerAngles().y;
    // The mark may be turned by any angle in this quarter, so only the range is checked.
    EXPECT_GE(turn, 0.0f);
    EXPECT_LE(turn, 90.0f);

    // Moves the unit away while dead. Otherwise it would still stand at its start and the return
    // could not be seen.
    soldier.transform().setPosition({20, 0, 20});
    runSeconds(4.9f);
    EXPECT_TRUE(h->dead);
    runSeconds(0.2f);
    EXPECT_FALSE(h->dead);
    EXPECT_EQ(h->health, 100.0f);
    EXPECT_EQ(soldier.transform().position(), start);
    EXPECT_TRUE(model.activeSelf());
    EXPECT_TRUE(controller->enabled());
    EXPECT_EQ(overlay.minAlpha, 0.0f);  // the overlay was cleared
    EXPECT_TRUE(mark.activeSelf());
    EXPECT_EQ(mark.transform().position(), markAt);
}

// Adds nothing to the fixture and only gives the bar's tests their own group name.
class UIHealthTest : public UnitHealthTest {};

TEST_F(UIHealthTest, TheBarFollowsTheHealthAndTheLabelReadsDeathAtZero) {
    UnitHealth& h = addHealth();
    h.canRespawn = false;
    GameObject& bar = make("Health Bar");
    auto& slider = bar.addComponent<kit::SliderWidget>();
    auto& label = make("Health Text").addComponent<kit::LabelWidget>();
    auto& ui = bar.addComponent<commando::UIHealth>();
    // The slider on the same object is found as soon as the component is added, before any frame.
    EXPECT_EQ(ui.mSlider.get(), &slider);
    ui.health = h;
    ui.label = label;
    struct Case {
        float health;
        const char* text;
        float fraction;
    };
    // Whole values print without decimals and 62.5 keeps its own. The three fractions are exact in
    // binary, so they can be compared without a tolerance.
    for (const Case& c : {Case{75, "75/100", 0.75f}, Case{62.5f, "62.5/100", 0.625f}, Case{0, "Death", 0}}) {
        // Written directly, without OnDamage, so at 0 the label has to go by the value and not by
        // the dead flag.
        h.health = c.health;
        runFrames(1);
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(slider.value(), c.fraction);
        EXPECT_EQ(ui.mVal, c.fraction);
    }
}

TEST_F(UIHealthTest, WithoutAUnitOrASliderTheBarDoesNothing) {
    auto& label = make("Health Text").addComponent<kit::LabelWidget>();
    label.text = "kept";
    auto& ui = make("No Slider").addComponent<commando::UIHealth>();
    ui.health = addHealth();
    ui.label = label;
    runFrames(2);
    // The unit is set and at full health, so without a slider the label is skipped too. Otherwise
    // it would read 100/100.
    EXPECT_EQ(label.text, "kept");
    EXPECT_TRUE(errorLines().empty());
}

}  // namespace
