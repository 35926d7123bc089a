/*
 * Builders for the shooter tests, each of which makes objects in the app's world, wires them
 * together and hands back a reference to what the test will steer or inspect. For an armed player
 * the calls go in order: player, then weaponList with that rig, then addWeapon with that list,
 * since each one hangs its object under the one before. Enemies come from a template, so a test
 * can hand the same recipe to a spawner. None of the builders runs a frame, so fields can still be
 * set before the first one.
 */
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/hit_location.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"
#include "tests/support/app_fixture.h"

// A flat ground, a player rig standing on it at the origin facing +z, and enemies made to order.
class ShooterTest : public AppTest {
protected:
    engine::GameObject& ground() {
        engine::GameObject& g = make("ground");
        // A box 1 m thick with its middle at -0.5 puts the walking surface at y = 0, reaching 200
        // m each way from the origin.
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<engine::BoxCollider>().size = {400, 1, 400};
        return g;
    }

    engine::GameObject& wall(engine::Vector3 at, engine::Vector3 size) {
        engine::GameObject& w = make("wall");
        // `at` is the middle of the box, so a wall 3 m high stands on the ground when its y is
        // 1.5.
        w.transform().setPosition(at);
        w.addComponent<engine::BoxCollider>().size = size;
        return w;
    }

    // The rig's position is the middle of its 2 m capsule.
    kit::PlayerRig& player(engine::Vector3 at = {0, 1, 0}) {
        engine::GameObject& rig = make("player");
        kit::PlayerRig* made = nullptr;
        // The function has run by the time assemble returns, which is what lets `made` be
        // dereferenced below.
        rig.assemble([&](engine::GameObject& o) {
            o.setTag("Player");
            o.transform().setPosition(at);
            o.addComponent<engine::Rigidbody>();
            auto& capsule = o.addComponent<engine::CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 2;
            o.addComponent<kit::PlayerHealth>();
            engine::GameObject& eye = app.world().createObject("camera", &o);
            // With the rig's middle at 1 m, the eye is 1.6 m above the ground.
            eye.transform().setLocalPosition({0, 0.6f, 0});
            eye.addComponent<engine::Camera>();
            auto& rigComponent = o.addComponent<kit::PlayerRig>();
            rigComponent.cameraObject = eye;
            rigComponent.readInput = false;
            made = &rigComponent;
        });
        return *made;
    }

    // An enemy standing at `at` (its feet), with a body and a head to hit.
    static void buildEnemy(engine::GameObject& o) {
        auto& enemy = o.addComponent<kit::EnemyCharacter>();
        (void)enemy;
        auto& capsule = o.addComponent<engine::CapsuleCollider>();
        // The body spans y 0 to 1.6 and the head, 0.2 m round a centre at 1.8, spans 1.6 to 2.
        // They meet without overlapping, so the height of a level shot decides which is struck.
        capsule.center = {0, 0.8f, 0};
        capsule.radius = 0.4f;
        capsule.height = 1.6f;
        o.addComponent<kit::HitLocation>();
        engine::GameObject& head = o.world().createObject("head", &o);
        head.transform().setLocalPosition({0, 1.8f, 0});
        head.addComponent<engine::SphereCollider>().radius = 0.2f;
        auto& location = head.addComponent<kit::HitLocation>();
        location.part = kit::BodyPart::Head;
        location.damageMultiplier = 2;
    }

    engine::Template enemyTemplate{"enemy", &ShooterTest::buildEnemy};

    // Facing the origin, where the player stands unless a test moves it.
    kit::EnemyCharacter& enemy(engine::Vector3 at) {
        // Height is dropped to keep the enemy upright. One at (0, 0, 10) faces (0, 0, -1); one at
        // the origin has no direction to normalise and takes the identity rotation instead.
        engine::Vector3 facing{-at.x, 0, -at.z};
        const engine::Quaternion rotation = facing.magnitude() > 0.01f
                                                ? engine::Quaternion::lookRotation(facing.normalized())
                                                : engine::Quaternion::identity();
        engine::GameObject* o = engine::instantiate(enemyTemplate, at, rotation);
        return *o->getComponent<kit::EnemyCharacter>();
    }

    kit::EnemyRegistry& registry() { return make("registry").addComponent<kit::EnemyRegistry>(); }

    // A weapon on its own child object of the list, in the given slot.
    kit::Weapon& addWeapon(kit::WeaponList& list, int slot, bool owned = true) {
        engine::GameObject& holder = app.world().createObject("weapon " + std::to_string(slot), &list.gameObject());
        kit::Weapon& w = holder.addComponent<kit::Weapon>();
        w.owned = owned;
        w.selectableInCycle = owned;
        // The list only grows: slot 2 in an empty list makes three entries and leaves 0 and 1
        // unset, and filling a lower slot later keeps the higher ones.
        if (list.weapons.size() <= static_cast<std::size_t>(slot)) list.weapons.resize(static_cast<std::size_t>(slot) + 1);
        list.weapons[static_cast<std::size_t>(slot)] = w;
        return w;
    }

    kit::WeaponList& weaponList(kit::PlayerRig& rig) {
        kit::WeaponList& list = app.world().createObject("weapons", &rig.gameObject()).addComponent<kit::WeaponList>();
        rig.weaponList = list;
        return list;
    }
};
