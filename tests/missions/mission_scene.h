#pragma once

#include <functional>
#include <string>

#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "kit/minimap/minimap_marker.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_spawner.h"
#include "tests/missions/mission_fixture.h"

// The mission panels' scene with what the mission components of this folder stand on: a player that
// is carried in and out of trigger volumes, zones, enemy spawners and walkers.
class MissionSceneTest : public MissionPanelsTest {
protected:
    // The player body stays where it is put: no gravity, moved by hand.
    void holdPlayerStill() {
        auto* body = object("player").getComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        putPlayer({0, 1, -100});
    }
    void putPlayer(engine::Vector3 at) { object("player").transform().setPosition(at); }

    // The panels, and for the rescue its pilot (with a mini-map marker, hidden at first), the healing
    // effect and the circle; for the watch tower its lights; for the train its material.
    template <class Mission>
    void wireMission(Mission& m) {
        wire(m);
        if constexpr (requires { m.injuredPilot; }) {
            engine::GameObject& pilot = make("pilot");
            pilot.addComponent<kit::MiniMapMarker>().setEnabled(false);
            pilot.setActive(false);
            m.injuredPilot = pilot;
            m.healingFX = make("healing effect");
            m.healingFX->setActive(false);
            m.circleFx = make("circle");
        }
        if constexpr (requires { m._purpleNightLight; }) {
            m._dayLight = make("desert day light");
            m._purpleNightLight = make("desert night light");
            m._purpleNightLight->setActive(false);
            m._nightPurpleSkyBox = engine::Material::create("night sky");
        }
        if constexpr (requires { m.gateSpawner; }) {
            m.gateSpawner = make("gate spawner");
            m.gateSpawner->setActive(false);
            m.skybox = engine::Material::create("rails");
        }
    }

    // A mission component on an object of its own, tagged, wired and created.
    template <class Mission>
    Mission& mission(const std::string& tag) {
        engine::GameObject& o = make("mission object");
        Mission* made = nullptr;
        o.assemble([&](engine::GameObject& g) {
            g.setTag(tag);
            made = &g.addComponent<Mission>();
            wireMission(*made);
        });
        return *made;
    }

    // An object with a trigger sphere at `at`, 2 m across, holding the component T wired to the panels;
    // setup fills in the rest before the component is created.
    template <class T>
    T& zone(const std::string& name, engine::Vector3 at, const std::string& tag,
            const std::function<void(T&)>& setup = {}) {
        engine::GameObject& o = make(name);
        T* made = nullptr;
        o.assemble([&](engine::GameObject& g) {
            g.setTag(tag);
            g.transform().setPosition(at);
            auto& volume = g.addComponent<engine::SphereCollider>();
            volume.isTrigger = true;
            volume.radius = 1;
            made = &g.addComponent<T>();
            wireMission(*made);
            if (setup) setup(*made);
        });
        return *made;
    }

    // A solid that is not the player (an enemy soldier's body), kinematic, where it is put.
    engine::GameObject& walker(const std::string& name, engine::Vector3 at) {
        engine::GameObject& o = make(name);
        o.assemble([&](engine::GameObject& g) {
            g.setTag("Enemy");
            g.transform().setPosition(at);
            auto& body = g.addComponent<engine::Rigidbody>();
            body.useGravity = false;
            body.isKinematic = true;
            g.addComponent<engine::CapsuleCollider>().radius = 0.4f;
        });
        return o;
    }

    // A spawner of idle enemies far from the player; it takes its mission number at its start.
    kit::EnemySpawner& spawner() {
        kit::EnemySpawner& s = make("spawner").addComponent<kit::EnemySpawner>();
        s.templates = {engine::Template{"spawned enemy", [](engine::GameObject& g) {
                                            g.addComponent<kit::EnemyCharacter>().sightRange = 0;
                                        }}};
        engine::GameObject& point = make("spawn point");
        point.transform().setPosition({300, 0, 300});
        s.spawnPoints = {point};
        s.interval = 0;  // spawns only when asked
        s.alertSpawned = false;
        return s;
    }
};
