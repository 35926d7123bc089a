/*
 * Drives a player's rig through firing, reloading, aiming and switching, and checks what becomes
 * of rounds, hits, widgets and the stored slot. A test builds a rig and its weapons through the
 * fixture, sets the weapon's numbers, runs a frame so that the components start, and then calls
 * the rig directly or feeds the engine's input. Time moves in runFrames and runSeconds, at 60
 * frames a second, so fire rates and reload times turn into frame counts. A weapon's ammo is its
 * whole stock: loaded and reserve are the two parts, and a reload moves rounds between them
 * without changing the sum.
 */
#include "kit/shooter/weapon.h"

#include <vector>

#include "engine/input/input.h"
#include "engine/services/stored_settings.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "kit/shooter/ammo_counter.h"
#include "kit/shooter/shooter_events.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

class WeaponTest : public ShooterTest {
protected:
    // A rig with a rifle in slot 0, aimed level along +z from 1.6 m up.
    kit::Weapon& rifle(kit::PlayerRig& rig) {
        kit::WeaponList& list = weaponList(rig);
        kit::Weapon& w = addWeapon(list, 0);
        // An enemy starts with 100 hit points, so a body needs two hits: 100 - 60 leaves 40, and
        // the second hit takes the rest.
        w.damage = 60;
        w.fireRate = 5;
        w.range = 50;
        return w;
    }
};

// The aim angles follow from the heights: the head is 0.2 m above the camera over 10 m, atan(0.02)
// = 1.146 degrees up and so negative, and the body is 0.8 m below it, atan(0.08) = 4.57 degrees
// down. A head hit must kill with one shot although the damage of 60 is less than the 100 hit
// points.
TEST_F(WeaponTest, AHeadShotKillsAndIsReportedABodyKillIsNot) {
    struct Case {
        const char* name;
        float aimPitch;  // degrees down
        int shotsToKill;
        int headShots;
    };
    // The head stands 1.8 m up 10 m ahead, the body's middle 0.8 m; the camera is at 1.6 m.
    const std::vector<Case> cases{{"head", -1.146f, 1, 1}, {"body", 4.57f, 2, 0}};
    int deaths = 0, heads = 0;
    kit::EnemyRegistry& roll = registry();
    // The listeners are added once, ahead of the loop, so both counters run on through the cases;
    // a case compares them with the values it found at its start.
    kit::ShooterEvents::current().onEnemyDied(roll, [&](kit::EnemyCharacter&) { ++deaths; });
    kit::ShooterEvents::current().onHeadShotKill(roll, [&](kit::EnemyCharacter&) { ++heads; });
    float lane = 0;
    for (const Case& c : cases) {
        // Each case in its own lane, 20 m apart.
        lane += 20;
        const int deathsBefore = deaths, headsBefore = heads;
        kit::PlayerRig& rig = player({lane, 1, 0});
        kit::Weapon& gun = rifle(rig);
        kit::EnemyCharacter& target = enemy({lane, 0, 10});
        // The aim angles fit a target standing 10 m ahead, so it is given no sight with which to
        // notice the player.
        target.sightRange = 0;
        runFrames(1);
        rig.look(0, c.aimPitch);
        int shots = 0;
        // Holds the trigger for at most 2 s. fire returns false while the weapon waits for its
        // next shot, so shots counts rounds and not calls; the second body shot is due 12 frames
        // after the first.
        for (int frame = 0; frame < 120 && !target.dead(); ++frame) {
            if (rig.fire()) ++shots;
            runFrames(1);
        }
        EXPECT_TRUE(target.dead()) << c.name;
        EXPECT_EQ(shots, c.shotsToKill) << c.name;
        EXPECT_EQ(deaths - deathsBefore, 1) << c.name;
        EXPECT_EQ(heads - headsBefore, c.headShots) << c.name;
        // A killed enemy has left the registry, so the next case starts without it.
        EXPECT_EQ(roll.characterCount(), 0) << c.name;
        EXPECT_EQ(gun.ammo, 30 - c.shotsToKill) << c.name;
    }
}

TEST_F(WeaponTest, AMissHitsNothingAndAShotBeyondRangeFallsShort) {
    kit::PlayerRig& rig = player();
    kit::Weapon& gun = rifle(rig);
    kit::EnemyCharacter& target = enemy({0, 0, 60});
    target.sightRange = 0;
    runFrames(1);
    rig.look(0, 2.0f);
    // fire tells that a round went off, whether or not it met anything; the empty lastHit is what
    // shows the miss.
    EXPECT_TRUE(rig.fire());
    EXPECT_FALSE(gun.lastHit);
    EXPECT_FLOAT_EQ(target.hitPoints, 100);
}

TEST_F(WeaponTest, FiresAtItsRateFromItsMagazineAndReloadsFromItsReserve) {
    kit::PlayerRig& rig = player();
    kit::Weapon& gun = rifle(rig);
    // 12 rounds with room for 5 in the magazine give 5 loaded and 7 in reserve.
    gun.ammo = 12;
    gun.magazineSize = 5;
    gun.reloadTime = 1;
    gun.fireRate = 5;
    runFrames(1);
    EXPECT_EQ(gun.loaded(), 5);
    EXPECT_EQ(gun.reserve(), 7);

    // Trigger held for 0.5 s: a shot every 0.2 s.
    int shots = 0;
    // 0.2 s is 12 frames, so shots are due at about frames 0, 12 and 24, and three of the 30 calls
    // succeed.
    for (int frame = 0; frame < 30; ++frame) {
        if (rig.fire()) ++shots;
        runFrames(1);
    }
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(gun.ammo, 9);
    EXPECT_EQ(gun.loaded(), 2);

    // Emptying the magazine starts the reload; nothing fires until it is done.
    runSeconds(0.5f);
    EXPECT_TRUE(rig.fire());
    runSeconds(0.3f);
    EXPECT_TRUE(rig.fire());
    EXPECT_TRUE(gun.reloading());
    EXPECT_EQ(gun.loaded(), 0);
    // Halfway through the 1 s reload the trigger is refused and costs no round. The 0.6 s that
    // follow carry it past its end: of the 7 rounds 5 are loaded and 2 stay behind.
    runSeconds(0.5f);
    EXPECT_FALSE(rig.fire());
    EXPECT_EQ(gun.ammo, 7);
    runSeconds(0.6f);
    EXPECT_FALSE(gun.reloading());
    EXPECT_EQ(gun.loaded(), 5);
    EXPECT_EQ(gun.reserve(), 2);

    // A reload by hand tops the magazine up from what is left.
    EXPECT_TRUE(rig.fire());
    runSeconds(0.3f);
    EXPECT_EQ(gun.loaded(), 4);
    EXPECT_TRUE(rig.reload());
    EXPECT_FALSE(rig.reload()) << "already reloading";
    runSeconds(1.1f);
    // One round came over from the reserve, so ammo is still 6: 5 loaded and 1 in reserve.
    EXPECT_EQ(gun.loaded(), 5);
    EXPECT_EQ(gun.ammo, 6);
    EXPECT_FALSE(gun.reload()) << "a full magazine needs no reload";
}

TEST_F(WeaponTest, TheLastRoundsGoAndThenTheTriggerClicks) {
    kit::PlayerRig& rig = player();
    kit::Weapon& gun = rifle(rig);
    gun.ammo = 2;
    gun.reloadTime = 0;
    runFrames(1);
    int shots = 0;
    // Two seconds have room for about ten shots at this rate, so the count of 2 comes from the
    // rounds and not from the clock.
    for (int frame = 0; frame < 120; ++frame) {
        if (rig.fire()) ++shots;
        runFrames(1);
    }
    EXPECT_EQ(shots, 2);
    EXPECT_EQ(gun.ammo, 0);
    EXPECT_FALSE(gun.reload());
}

// Each action comes from its key or mouse button and from the touch controls' button of its name.
TEST_F(WeaponTest, TheTouchButtonsActAsTheirKeysDo) {
    kit::PlayerRig& rig = player();
    kit::Weapon& gun = rifle(rig);
    kit::WeaponList& list = *rig.weaponList;
    gun.magazineSize = 10;
    gun.reloadTime = 0;
    addWeapon(list, 1);
    runFrames(1);
    rig.readInput = true;
    // Press and release get a frame apiece, so a call gives the rig one fresh press and the next
    // call can give another.
    auto touch = [&](const char* button) {
        app.input().pressTouchButton(button);
        runFrames(1);
        app.input().releaseTouchButton(button);
        runFrames(1);
    };

    touch("Aim");
    EXPECT_TRUE(rig.aiming());
    // Aiming is a toggle: it outlasted the release of the touch button, and the press of the mouse
    // button ends it.
    app.input().pressMouse(1);
    runFrames(1);
    app.input().releaseMouse(1);
    runFrames(1);
    EXPECT_FALSE(rig.aiming());

    ASSERT_TRUE(rig.fire());
    EXPECT_EQ(gun.loaded(), 9);
    touch("Reload");
    EXPECT_EQ(gun.loaded(), 10);

    touch("Switch Weapon");
    EXPECT_EQ(list.currentSlot(), 1);
    // With two weapons in the cycle, a switch from slot 1 leads to slot 0 whichever way round it
    // goes.
    app.input().tap(engine::Key::Q);
    runFrames(1);
    EXPECT_EQ(list.currentSlot(), 0);
}

TEST_F(WeaponTest, TheAmmoCounterShowsTheRoundsOfTheWeaponInHand) {
    kit::PlayerRig& rig = player();
    kit::Weapon& gun = rifle(rig);
    gun.setAmmunition(70);
    gun.magazineSize = 30;
    gun.reloadTime = 1;
    auto& label = make("ammo text").addComponent<engine::Text>();
    label.text = "AMMO";
    auto& counter = label.gameObject().addComponent<kit::AmmoCounter>();
    counter.weaponList = *rig.weaponList;
    counter.label = label;
    runFrames(1);
    // Loaded rounds first, then the reserve: 70 in all less the 30 in the magazine.
    EXPECT_EQ(label.text, "30 / 40");
    ASSERT_TRUE(rig.fire());
    runFrames(1);
    EXPECT_EQ(label.text, "29 / 40");
    ASSERT_TRUE(gun.reload());
    runFrames(1);
    EXPECT_EQ(label.text, "RELOADING");
    runSeconds(1.1f);
    // The spent round was replaced from the reserve, which drops from 40 to 39.
    EXPECT_EQ(label.text, "30 / 39");
}

// Slots 0 and 3 make up the cycle here: slot 1 is added as not owned, and slot 2 is taken out by
// its flag. A switch from slot 3 therefore wraps round to slot 0. The slot in hand is stored under
// the key swapedGun, and its weapon's object is active while the one put away is not.
TEST_F(WeaponTest, SwitchingStoresTheSlotAndSkipsWeaponsNotOwnedOrOutOfTheCycle) {
    kit::PlayerRig& rig = player();
    kit::WeaponList& list = weaponList(rig);
    kit::Weapon& pistol = addWeapon(list, 0);
    addWeapon(list, 1, false);
    kit::Weapon& shotgun = addWeapon(list, 2);
    shotgun.selectableInCycle = false;
    kit::Weapon& m4 = addWeapon(list, 3);
    list.startingSlot = 3;
    runFrames(1);
    EXPECT_EQ(list.currentSlot(), 3);
    EXPECT_EQ(engine::Prefs::getInt("swapedGun"), 3);
    EXPECT_TRUE(m4.gameObject().activeSelf());
    EXPECT_FALSE(pistol.gameObject().activeSelf());

    // The switch controls (Q or E through the engine's input) go round the cycle.
    rig.readInput = true;
    app.input().tap(engine::Key::Q);
    runFrames(1);
    EXPECT_EQ(list.currentSlot(), 0);
    EXPECT_EQ(engine::Prefs::getInt("swapedGun"), 0);
    EXPECT_TRUE(pistol.gameObject().activeSelf());
    EXPECT_FALSE(m4.gameObject().activeSelf());
    app.input().tap(engine::Key::E);
    runFrames(2);
    EXPECT_EQ(list.currentSlot(), 3) << "slot 1 is not owned, slot 2 not in the cycle";

    // A numbered slot reaches a weapon out of the cycle, never one not owned.
    app.input().tap(engine::Key::Alpha2);
    runFrames(2);
    // The digit is the slot number itself, so key 2 brings the weapon that the cycle passes over.
    EXPECT_EQ(engine::Prefs::getInt("swapedGun"), 2);
    EXPECT_FALSE(rig.selectSlot(1));
    // Slot 9 holds no weapon. A refused selection must also leave the stored slot as it was.
    EXPECT_FALSE(rig.selectSlot(9));
    EXPECT_EQ(engine::Prefs::getInt("swapedGun"), 2);
}

TEST_F(WeaponTest, AimingWithTheSniperRifleShowsTheZoomSliderAtItsMaximum) {
    kit::PlayerRig& rig = player();
    kit::WeaponList& list = weaponList(rig);
    addWeapon(list, 0);
    kit::Weapon& sniper = addWeapon(list, kit::PlayerRig::sniperSlot);
    sniper.zoomFieldOfView = 20;
    engine::GameObject& sliderObject = make("zoom");
    auto& slider = sliderObject.addComponent<engine::Slider>();
    slider.minValue = 5;
    slider.maxValue = 30;
    slider.setValue(10);
    // Hidden at first, so that the checks below can tell whether aiming brought it up.
    sliderObject.setActive(false);
    rig.sniperZoomInSlider = slider;
    auto* camera = rig.cameraObject->getComponent<engine::Camera>();
    runFrames(1);

    // Aiming with another gun leaves the slider alone.
    rig.setAiming(true);
    EXPECT_FALSE(sliderObject.activeSelf());
    rig.setAiming(false);

    ASSERT_TRUE(rig.selectSlot(kit::PlayerRig::sniperSlot));
    rig.setAiming(true);
    EXPECT_TRUE(sliderObject.activeSelf());
    // Aiming moves the slider from 10 to its maximum of 30, while the camera takes the weapon's
    // own zoomFieldOfView of 20 and not the slider's value.
    EXPECT_FLOAT_EQ(slider.value(), 30);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 20);
    slider.setValue(12);
    rig.setAiming(false);
    EXPECT_FALSE(sliderObject.activeSelf());
    // Lowering the weapon puts the slider back to its maximum, so the 12 chosen here is not kept
    // for the next aim, and the camera returns to its normal 60 degrees.
    EXPECT_FLOAT_EQ(slider.value(), 30);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

}  // namespace
