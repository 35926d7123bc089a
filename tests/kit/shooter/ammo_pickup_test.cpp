/*
 * Walks a player into an ammunition box and checks which weapon receives the rounds and when the
 * box disappears. The box is a long trigger volume, so the player remains inside it while a test
 * changes weapons. The rounds go to the gun in hand, even beyond its maximum, and the box is then
 * gone; with grenades in hand it stays.
 */
#include "kit/shooter/ammo_pickup.h"

#include <limits>

#include "engine/core/world.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

class AmmoPickupTest : public ShooterTest {
protected:
    // A box of rounds 3 m ahead of the player, its volume reaching far on; the player walks into it.
    kit::AmmoPickup& box(int rounds) {
        engine::GameObject& o = make("ammo");
        o.transform().setPosition({0, 1, 7});
        auto& volume = o.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        // Centred on z = 7 and 8 long, the volume runs from z = 3 to z = 11.
        volume.size = {2, 2, 8};
        auto& pickup = o.addComponent<kit::AmmoPickup>();
        pickup.rounds = rounds;
        return pickup;
    }
    void walkIn(kit::PlayerRig& rig) {
        rig.move({0, 1});
        runPhysicsSteps(50);
    }
};

TEST_F(AmmoPickupTest, GivesTheGunInHandItsRoundsAboveItsMaximumOnceAndIsUsedUp) {
    ground();
    kit::PlayerRig& rig = player();
    kit::WeaponList& list = weaponList(rig);
    kit::Weapon& gun = addWeapon(list, 0);
    gun.setAmmunition(30);  // full
    runFrames(1);
    box(20);
    walkIn(rig);
    EXPECT_EQ(gun.ammo, 50);
    // The maximum rises with the ammunition, 30 + 20 = 50, so the gun does not hold more than its
    // own limit.
    EXPECT_EQ(gun.maxAmmo, 50);
    EXPECT_EQ(app.world().findObjectOfType<kit::AmmoPickup>(), nullptr);
}

TEST_F(AmmoPickupTest, StaysForAGunWhileTheGrenadesAreInHandAndNeverOverflows) {
    ground();
    kit::PlayerRig& rig = player();
    kit::WeaponList& list = weaponList(rig);
    kit::Weapon& grenades = addWeapon(list, 0);
    // Having a projectile is what marks this weapon as thrown and keeps it from taking the rounds.
    grenades.projectile = enemyTemplate;  // anything thrown
    grenades.ammo = 2;
    runFrames(1);
    // Adding the largest int to the gun's 10 rounds would overflow, so the sum has to stop at that
    // largest value.
    kit::AmmoPickup& pickup = box(std::numeric_limits<int>::max());
    walkIn(rig);
    EXPECT_EQ(grenades.ammo, 2);
    EXPECT_FALSE(pickup.used());

    kit::Weapon& gun = addWeapon(list, 1);
    gun.setAmmunition(10);
    ASSERT_TRUE(list.select(1));
    // The player has been inside the volume since before the switch, so the box must keep trying
    // while they overlap and not just on entry.
    runPhysicsSteps(2);
    EXPECT_EQ(gun.ammo, std::numeric_limits<int>::max());
    EXPECT_EQ(app.world().findObjectOfType<kit::AmmoPickup>(), nullptr);
}

}  // namespace
