/*
 * Checks footstep and gun sounds by counting the one-shots an audio source has received and naming
 * the last of them. The source goes on the object that sounds: the rig's own for steps, the weapon
 * list's for guns. The counts run on through a test, so each expected number includes the sounds
 * before it.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "kit/shooter/footstep_surface.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

// The kit's sounds as one-shots of the audio sources the window mixes.
class SoundCueTest : public ShooterTest {
protected:
    engine::AudioSource& ears(engine::GameObject& object) {
        auto& source = object.addComponent<engine::AudioSource>();
        source.playOnAwake = false;
        return source;
    }
    std::shared_ptr<engine::AudioClip> clip(const char* name) { return engine::AudioClip::create(name, 0.2f); }
};

TEST_F(SoundCueTest, StepsSoundEachStrideOfTheGroundWalkedAndGroundOfItsOwnSoundsItsWay) {
    engine::GameObject& earth = ground();
    kit::PlayerRig& rig = player();
    engine::AudioSource& heard = ears(rig.gameObject());
    rig.footstepSound = clip("step jungle");
    rig.stepLength = 2;
    runPhysicsSteps(10);
    EXPECT_EQ(heard.oneShotCount(), 0) << "standing makes no steps";
    rig.move({0, 1});
    runPhysicsSteps(100);  // 2 s at 4 m/s: 8 m
    // A stride of 2 m over 8 m gives four steps.
    EXPECT_EQ(heard.oneShotCount(), 4);
    EXPECT_EQ(assetName(heard.lastOneShot()), "step jungle");

    earth.addComponent<kit::FootstepSurface>().footstepSound = clip("step metal");
    // Half a second is 2 m, one more stride, and the surface added mid-walk already decides its
    // sound.
    runPhysicsSteps(25);
    EXPECT_EQ(heard.oneShotCount(), 5);
    EXPECT_EQ(assetName(heard.lastOneShot()), "step metal");
}

TEST_F(SoundCueTest, AGunSoundsItsShotsItsReloadAndADryTriggerAFewTimesASecond) {
    kit::PlayerRig& rig = player();
    kit::WeaponList& list = weaponList(rig);
    kit::Weapon& gun = addWeapon(list, 0);
    engine::AudioSource& heard = ears(list.gameObject());
    gun.shotSound = clip("m4 shot");
    gun.reloadSound = clip("reload");
    gun.emptySound = clip("empty click");
    // Two rounds with a magazine of one: the first shot starts a reload, while the second leaves
    // nothing to load and so is the last sound heard.
    gun.ammo = 2;
    gun.magazineSize = 1;
    gun.reloadTime = 0.5f;
    runFrames(1);
    ASSERT_TRUE(rig.fire());
    EXPECT_EQ(assetName(heard.lastOneShot()), "reload") << "the shot, then the reload it started";
    EXPECT_EQ(heard.oneShotCount(), 2);
    // Outlasts the 0.5 s reload, so the gun can fire again.
    runSeconds(0.6f);
    ASSERT_TRUE(rig.fire());
    EXPECT_EQ(assetName(heard.lastOneShot()), "m4 shot");
    EXPECT_EQ(heard.oneShotCount(), 3);
    // Held on an empty gun for a second: a click each 0.35 s, not each frame.
    for (int frame = 0; frame < 60; ++frame) {
        rig.fire();
        runFrames(1);
    }
    EXPECT_EQ(assetName(heard.lastOneShot()), "empty click");
    // Clicks at about 0, 0.35 and 0.7 s make three; the next would come at 1.05 s, after the loop
    // has ended.
    EXPECT_EQ(heard.oneShotCount(), 3 + 3);
}

}  // namespace
