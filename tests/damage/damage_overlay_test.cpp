#include "damage/damage_overlay.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/player_health.h"
#include "kit/widgets/sprite_widget.h"
#include "kit/widgets/stretch_to_screen.h"
#include "tests/support/app_fixture.h"

using commando::UIDamage;
using commando::UIDamageIndicator;
using engine::GameObject;
using engine::Vector3;

namespace {

// A player at the origin, the main camera above it looking along +z, and the overlay with a flash
// widget and an indicator template, past its first frame (the player found).
class UIDamageTest : public AppTest {
protected:
    UIDamageTest() {
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        camera.transform().setLocalPosition(rest);
        player.setTag("Player");
        flash = &make("Flash", &canvas).addComponent<kit::SpriteWidget>();
        overlay = &canvas.addComponent<UIDamage>();
        overlay->damageIndicator = {"Indicator", [](GameObject& o) {
                                        auto& arrow = o.addComponent<kit::SpriteWidget>();
                                        o.addComponent<UIDamageIndicator>().sprite = arrow;
                                    }};
        runFrames(1);
    }
    UIDamageIndicator& last() { return *UIDamage::mList.back().get(); }

    const Vector3 rest{0, 1.6f, 0};
    GameObject& camera = make("Main Camera");
    GameObject& player = make("Player");
    GameObject& canvas = make("Damage Canvas");
    kit::SpriteWidget* flash = nullptr;
    UIDamage* overlay = nullptr;
};

TEST_F(UIDamageTest, StartsWithTheFlashClearCoveringTheScreenAndFindsThePlayerOnce) {
    EXPECT_EQ(overlay->screenFlash.get(), flash);
    EXPECT_EQ(flash->alpha(), 0.0f);
    auto* stretch = flash->getComponent<kit::StretchToScreen>();
    ASSERT_NE(stretch, nullptr);
    EXPECT_TRUE(stretch->horizontal && stretch->vertical);
    EXPECT_EQ(overlay->target.get(), &player);
    EXPECT_EQ(overlay->shakeEffect.camera.get(), &camera);
    EXPECT_EQ(overlay->shakeEffect.mCameraPos, rest);
    EXPECT_FALSE(overlay->enabled());  // the lookup is made once
    EXPECT_EQ(UIDamage::instance(), overlay);
}

TEST_F(UIDamageTest, TheArrowTurnsTowardTheAttackerByOneMinusTheCosineTimesNinety) {
    struct Case {
        Vector3 attacker;
        float turn;
    };
    const Case cases[] = {
        {{0, 0, 10}, 0},                        // ahead
        {{10, 0, 0}, -90},                      // right
        {{-10, 3, 0}, 90},                      // left (height does not count)
        {{0, 0, -10}, 180},                     // behind
        {{7.0710678f, 0, 7.0710678f}, -26.3604f},  // 45 degrees right: not 45
        {{-8.6602540f, 0, -5}, 135},            // 120 degrees left: not 120
    };
    for (const Case& c : cases) {
        UIDamage::Show(c.attacker, false, 0, false);
        runFrames(1);
        UIDamageIndicator& indicator = last();
        EXPECT_NEAR(indicator.rotationOffset, c.turn, 1e-3f) << c.attacker.x << ", " << c.attacker.z;
        // The arrow points up the screen at zero and turns about the screen axis only.
        const float radians = c.turn * 3.14159265f / 180;
        const Vector3 pointing = indicator.transform().localRotation() * Vector3::up();
        EXPECT_NEAR(pointing.x, -std::sin(radians), 1e-4f);
        EXPECT_NEAR(pointing.y, std::cos(radians), 1e-4f);
        EXPECT_NEAR(pointing.z, 0, 1e-5f);
    }
    // The turn is taken from where the camera looks: an attacker along +z is on the left of a camera facing +x.
    camera.transform().setLocalEulerAngles({0, 90, 0});
    UIDamage::Show({0, 0, 10}, false, 0, false);
    runFrames(1);
    EXPECT_NEAR(last().rotationOffset, 90, 1e-3f);
}

// A mission's player looks through a camera of its own, untagged: the arrow turns with that one.
TEST_F(UIDamageTest, WithoutAMainCameraTheArrowTurnsWithTheHurtPlayersOwnCamera) {
    camera.setTag("Untagged");
    GameObject& eye = make("Eye", &player);
    eye.addComponent<engine::Camera>();
    eye.transform().setLocalEulerAngles({0, 90, 0});  // looking along +x
    UIDamage::Show({0, 0, 10}, false, 0, false);
    runFrames(1);
    EXPECT_NEAR(last().rotationOffset, 90, 1e-3f);  // +z is on its left
    UIDamage::Show({10, 0, 0}, false, 0, false);
    runFrames(1);
    EXPECT_NEAR(last().rotationOffset, 0, 1e-3f);  // +x straight ahead
}

TEST_F(UIDamageTest, AnIndicatorFadesForFiveSecondsAndIsThenRetiredAndDestroyed) {
    UIDamage::Show({0, 0, 10}, false, 0, false);
    ASSERT_EQ(UIDamage::mList.size(), 1u);
    engine::Ref<UIDamageIndicator> indicator = last();
    EXPECT_NEAR(indicator->alpha, 1.0f, 0.2f / 60 + 1e-6f);  // set to 1, then the first pass at once
    EXPECT_EQ(indicator->damageFadeSpeed, 0.2f);
    EXPECT_EQ(indicator->gameObject().parent(), &canvas);
    runSeconds(2.5f);
    EXPECT_NEAR(indicator->alpha, 0.5f, 0.01f);
    EXPECT_NEAR(indicator->sprite->alpha(), 0.5f, 0.01f);
    runSeconds(2.4f);
    EXPECT_EQ(UIDamage::mList.size(), 1u);
    EXPECT_TRUE(UIDamage::updatingDamage);
    runSeconds(0.2f);
    EXPECT_TRUE(UIDamage::mList.empty());
    EXPECT_FALSE(indicator);
    runFrames(2);
    EXPECT_FALSE(UIDamage::updatingDamage);
    EXPECT_EQ(canvas.childCount(), 1);  // the flash is left
}

TEST_F(UIDamageTest, TwoHitsGiveOneShakeOfTwentyPassesAndTheCameraEndsAtRest) {
    UIDamage::Show({0, 0, 10});
    EXPECT_TRUE(UIDamage::shaking);
    EXPECT_EQ(overlay->shakeEffect.currentRepeats, 19);  // the first pass runs at once
    bool moved = false;
    for (int frame = 0; frame < 5; ++frame) {
        runFrames(1);
        moved = moved || camera.transform().localPosition() != rest;
        const Vector3 offset = camera.transform().localPosition() - rest;
        EXPECT_LE(std::abs(offset.x), 0.2f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.2f + 1e-5f);
        EXPECT_EQ(offset.z, 0);
    }
    EXPECT_TRUE(moved);
    UIDamage::Show({10, 0, 0});
    EXPECT_EQ(overlay->shakeEffect.currentRepeats, 14);  // not restarted
    runFrames(13);
    EXPECT_TRUE(UIDamage::shaking);
    runFrames(1);
    EXPECT_FALSE(UIDamage::shaking);
    EXPECT_EQ(camera.transform().localPosition(), rest);
}

TEST_F(UIDamageTest, AHitRaisesTheFlashWithoutASecondSequenceAndTheFlashFadesToItsFloor) {
    UIDamage::Show({0, 0, 10}, true, 0.3f, false);
    EXPECT_TRUE(UIDamage::updatingFlash);
    EXPECT_EQ(overlay->minAlpha, 0.3f);
    runFrames(10);
    EXPECT_LT(flash->alpha(), 1.0f);
    const int running = overlay->sequenceCount();  // the indicator's and the flash's
    EXPECT_EQ(running, 2);
    UIDamage::Show({0, 0, 10}, true, 0.3f, false);
    EXPECT_EQ(flash->alpha(), 1.0f);
    EXPECT_EQ(overlay->sequenceCount(), running);
    runSeconds(1.5f);
    EXPECT_FALSE(UIDamage::updatingFlash);
    EXPECT_LE(flash->alpha(), 0.3f);
    EXPECT_GT(flash->alpha(), 0.3f - 1.0f / 60 - 1e-4f);  // at most one step below the floor
}

TEST_F(UIDamageTest, AFlashAlreadyAtOneStartsNoFlashSequence) {
    flash->setAlpha(1);
    UIDamage::ScreenFlash();
    EXPECT_FALSE(UIDamage::updatingFlash);
    EXPECT_EQ(overlay->sequenceCount(), 0);
    runFrames(3);
    EXPECT_EQ(flash->alpha(), 1.0f);
}

TEST_F(UIDamageTest, ClearScreenRetiresEveryIndicatorInTheNextPassAndFadesTheFlashOut) {
    UIDamage::Show({0, 0, 10}, true, 0.6f, false);
    UIDamage::Show({10, 0, 0}, true, 0.6f, false);
    UIDamage::Show({0, 0, -10}, true, 0.6f, false);
    runSeconds(1);
    ASSERT_EQ(UIDamage::mList.size(), 3u);
    EXPECT_NEAR(flash->alpha(), 0.6f, 0.02f);
    EXPECT_FALSE(UIDamage::updatingFlash);  // at rest on its floor
    UIDamage::ClearScreen();
    EXPECT_EQ(overlay->minAlpha, 0.0f);
    EXPECT_TRUE(UIDamage::updatingFlash);
    runFrames(1);
    EXPECT_TRUE(UIDamage::mList.empty());
    runFrames(1);
    EXPECT_EQ(canvas.childCount(), 1);
    runSeconds(1);
    EXPECT_EQ(flash->alpha(), 0.0f);
    EXPECT_FALSE(UIDamage::updatingFlash);
}

TEST_F(UIDamageTest, ClearScreenWithTheFlashAtZeroStartsNoSequence) {
    UIDamage::ClearScreen();
    EXPECT_FALSE(UIDamage::updatingFlash);
}

TEST_F(UIDamageTest, ShowWithoutATargetOrATemplateLogsAnErrorAndShowsNothing) {
    overlay->target = nullptr;
    UIDamage::Show({0, 0, 10});
    EXPECT_EQ(errorLines(), std::vector<std::string>{"No 'Target' has been defined"});
    EXPECT_TRUE(UIDamage::mList.empty());
    EXPECT_EQ(canvas.childCount(), 1);
    EXPECT_FALSE(UIDamage::shaking);
    EXPECT_EQ(flash->alpha(), 0.0f);

    overlay->target = player;
    overlay->damageIndicator = {};
    UIDamage::Show({0, 0, 10});
    EXPECT_EQ(errorLines().size(), 2u);
    EXPECT_TRUE(UIDamage::mList.empty());
    EXPECT_FALSE(UIDamage::shaking);
}

TEST_F(UIDamageTest, ShowBeforeThePlayerExistsLogsTheMissingTarget) {
    GameObject& secondCanvas = make("Other Canvas");
    canvas.setActive(false);
    UIDamage::mInst = secondCanvas.addComponent<UIDamage>();
    player.setTag("Untagged");
    runFrames(1);
    UIDamage::Show({0, 0, 10});
    EXPECT_TRUE(logged("No 'Target' has been defined"));
}

TEST_F(UIDamageTest, WithoutAnOverlayTheStaticOperationsDoNothing) {
    engine::destroy(canvas);
    runFrames(1);
    EXPECT_EQ(UIDamage::instance(), nullptr);
    UIDamage::Show({0, 0, 10});
    UIDamage::ClearScreen();
    UIDamage::SetMinScreenAlpha(0.5f);
    UIDamage::Shake();
    runFrames(2);
    EXPECT_TRUE(errorLines().empty());
    EXPECT_TRUE(UIDamage::mList.empty());
}

// A sequence stopped with its overlay's object must not leave its flag set for the next overlay.
TEST_F(UIDamageTest, ANewOverlayOrAReactivatedOneShowsHitsAgain) {
    UIDamage::Show({0, 0, 10});
    canvas.setActive(false);  // ends the three sequences, their flags left set
    EXPECT_TRUE(UIDamage::shaking && UIDamage::updatingFlash && UIDamage::updatingDamage);
    canvas.setActive(true);
    UIDamage::Show({0, 0, 10});
    EXPECT_TRUE(UIDamage::shaking);
    EXPECT_EQ(overlay->sequenceCount(), 3);
    runFrames(2);
    EXPECT_EQ(UIDamage::mList.size(), 1u);  // the first arrow destroyed itself when deactivated

    engine::destroy(canvas);
    runFrames(1);
    EXPECT_TRUE(UIDamage::mList.empty());
    EXPECT_FALSE(UIDamage::shaking || UIDamage::updatingFlash || UIDamage::updatingDamage);

    UIDamage::shaking = true;  // as a stopped sequence of an earlier scene would leave it
    GameObject& next = make("Next Canvas");
    UIDamage& fresh = next.addComponent<UIDamage>();
    fresh.damageIndicator = {"Indicator", [](GameObject& o) { o.addComponent<UIDamageIndicator>(); }};
    EXPECT_FALSE(UIDamage::shaking);
    runFrames(1);
    UIDamage::Show({0, 0, 10});
    EXPECT_EQ(UIDamage::instance(), &fresh);
    EXPECT_TRUE(UIDamage::shaking);
    EXPECT_EQ(UIDamage::mList.size(), 1u);
}

}  // namespace

namespace {

// The player's hit points carry the hits of every attacker to the overlay: each enemy that hurts the
// player gets its arrow, pointing at where it fired from; a hit that takes nothing (a spared player)
// shows none.
TEST(UIDamageFromTheFight, EveryEnemyThatHurtsThePlayerGetsAnArrowTowardIt) {
    engine::App app;
    app.scenes().add("test", 100, [](engine::Scene&) {});
    app.scenes().openNow("test");
    engine::World& world = app.world();
    GameObject& ground = world.createObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {200, 1, 200};
    GameObject& player = world.createObject("Player");
    player.setTag("Player");
    player.transform().setPosition({0, 1, 0});
    player.addComponent<engine::CapsuleCollider>().height = 2;
    auto& health = player.addComponent<kit::PlayerHealth>();
    health.hitPoints = health.maxHitPoints = 1e6f;
    GameObject& canvas = world.createObject("Damage Canvas");
    world.createObject("Flash", &canvas).addComponent<kit::SpriteWidget>();
    auto& overlay = canvas.addComponent<UIDamage>();
    overlay.damageIndicator = {"Indicator", [](GameObject& o) {
                                   auto& arrow = o.addComponent<kit::SpriteWidget>();
                                   o.addComponent<UIDamageIndicator>().sprite = arrow;
                               }};
    const Vector3 posts[] = {{0, 0, 10}, {-10, 0, 0}};
    for (const Vector3& at : posts) {
        GameObject& o = world.createObject("Soldier");
        o.transform().setPosition(at);
        o.transform().setRotation(engine::Quaternion::lookRotation((Vector3{0, 0, 0} - at).normalized()));
        auto& enemy = o.addComponent<kit::EnemyCharacter>();
        enemy.alertTime = 0;
        enemy.accuracy = 1;
        enemy.halfAccuracyRange = 0;
        enemy.useCover = false;
        enemy.holdPosition = true;
    }
    app.runSeconds(2);
    ASSERT_GE(UIDamage::mList.size(), 2u);
    bool fromAhead = false, fromLeft = false;
    for (const auto& kept : UIDamage::mList) {
        const Vector3 from = kept->attackDirection;
        fromAhead = fromAhead || (std::abs(from.z - 10) < 1e-3f && std::abs(from.x) < 1e-3f);
        fromLeft = fromLeft || (std::abs(from.x + 10) < 1e-3f && std::abs(from.z) < 1e-3f);
    }
    EXPECT_TRUE(fromAhead);
    EXPECT_TRUE(fromLeft);

    health.spare();
    const std::size_t shown = UIDamage::mList.size();
    health.damage(10, {5, 0, 5});
    EXPECT_EQ(UIDamage::mList.size(), shown);
}

}  // namespace
