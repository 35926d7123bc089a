/*
 * Checks a grenade's blast on its own and then the whole way from the rig's throw to the
 * explosion. The first test calls explode() directly, so neither fuse nor flight plays a part. The
 * second gives the rig a weapon whose projectile template runs buildGrenade, and follows the
 * ammunition and the target's death over time.
 */
#include "kit/shooter/grenade.h"

#include "engine/core/time.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

class GrenadeTest : public ShooterTest {
protected:
    static void buildGrenade(engine::GameObject& o) {
        auto& g = o.addComponent<kit::Grenade>();
        g.fuse = 1;
        g.radius = 6;
        g.damage = 150;
        g.hurtsPlayer = false;
        o.addComponent<engine::Rigidbody>();
        o.addComponent<engine::SphereCollider>().radius = 0.1f;
    }
};

TEST_F(GrenadeTest, DamagesOnlyWithinItsRadiusFallingOffTowardsTheEdge) {
    kit::EnemyRegistry& roll = registry();
    // Full damage at the centre, half at the edge: 2 m takes 125 (a kill), 5 m takes 87.5.
    kit::EnemyCharacter& near = enemy({2, 0, 0});
    kit::EnemyCharacter& middle = enemy({0, 0, 5});
    kit::EnemyCharacter& far = enemy({-8, 0, 0});
    for (auto* e : {&near, &middle, &far}) e->sightRange = 0;
    engine::GameObject& o = make("grenade");
    // Only hurtsPlayer is set, so the expected numbers rest on the component's own radius and
    // damage. 87.5 fits 150 * (1 - 0.5 * 5 / 6), and the enemy at 8 m is outside the 6 m.
    kit::Grenade& g = o.addComponent<kit::Grenade>();
    g.hurtsPlayer = false;
    engine::Ref<kit::Grenade> thrown(g);
    g.explode();
    EXPECT_TRUE(near.dead());
    EXPECT_NEAR(middle.hitPoints, 100 - 87.5f, 1e-3f);
    EXPECT_FLOAT_EQ(far.hitPoints, 100);
    EXPECT_EQ(roll.characterCount(), 2);
    runFrames(1);
    EXPECT_FALSE(thrown) << "the grenade is gone once it went off";
}

TEST_F(GrenadeTest, ThrownFromTheRigItUsesAGrenadeAndGoesOffAfterItsFuse) {
    ground();
    kit::PlayerRig& rig = player();
    engine::GameObject& holder = make("grenades");
    kit::Weapon& grenades = holder.addComponent<kit::Weapon>();
    grenades.owned = true;
    grenades.ammo = 2;
    grenades.magazineSize = 1;
    grenades.reloadTime = 0;
    grenades.fireRate = 1;
    grenades.throwSpeed = 2;
    grenades.projectile = engine::Template{"grenade", &GrenadeTest::buildGrenade};
    rig.grenade = grenades;
    // By the same falloff, 100 hit points need a blast within 4 m: 150 * (1 - 0.5 * 4 / 6) = 100.
    kit::EnemyCharacter& target = enemy({0, 0, 4});
    target.sightRange = 0;
    runFrames(1);

    ASSERT_TRUE(rig.throwGrenade());
    EXPECT_EQ(grenades.ammo, 1);
    EXPECT_FALSE(rig.throwGrenade()) << "one a second";
    // The fuse of 1 s ends between the two checks, at about 0.9 and 1.2 s. By then the
    // one-a-second limit has passed too, so the button can throw again.
    runSeconds(0.9f);
    EXPECT_FALSE(target.dead());
    runSeconds(0.3f);
    EXPECT_TRUE(target.dead());
    EXPECT_EQ(app.world().findObjectOfType<kit::Grenade>(), nullptr);

    // The touch controls' Grenade button throws as the G key does.
    rig.readInput = true;
    app.input().pressTouchButton("Grenade");
    runFrames(1);
    app.input().releaseTouchButton("Grenade");
    runSeconds(0.1f);
    EXPECT_EQ(grenades.ammo, 0);
    EXPECT_FALSE(rig.throwGrenade());
}

}  // namespace
