/*
 * Builds the mission scene in code and gives tests short lookups into it by object name. The
 * constructor registers the scenes and build fills one when it is opened, so a test sets its
 * stored values first, then calls open, then uses the lookups. Inside build, the registry and the
 * player rig come before the controller because its fields refer to them; the HUD and the missions
 * are then created and wired straight into those fields. The object names are the keys for the
 * lookups, so renaming one breaks tests at run time, not at compile time.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "gameplay/game_manager.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"
#include "tests/support/app_fixture.h"

// A small gameplay scene with everything the scene controller refers to: the player rig with eight
// weapon slots, the HUD, the panels, five missions (mission k holds k + 3 enemies) and their markers,
// cut-scenes of 3 s and props. Registered as "hut testing" (build index 2) and "desert testing" (3),
// with an empty "Store".
class MissionTest : public AppTest {
protected:
    // Every mission gets this same cut-scene length, so tests can time themselves against one
    // constant.
    static constexpr float cutSceneSeconds = 3;

    MissionTest() {
        app.scenes().add("Store", 1, [](engine::Scene&) {});
        app.scenes().add("hut testing", 2, &MissionTest::build);
        app.scenes().add("desert testing", 3, &MissionTest::build);
    }

    // Opens at once, not on a later frame, so objects can be looked up directly after the call.
    void open(const std::string& scene = "hut testing") { app.scenes().openNow(scene); }

    // Needs an open mission scene, as the result of the search is dereferenced without a check.
    commando::gameManager& manager() { return *app.world().findObjectOfType<commando::gameManager>(true); }
    // Inactive objects too.
    engine::GameObject& object(const std::string& name) {
        // An object waiting to be destroyed can still be in the list, so it is passed over in
        // favour of a live one with the same name. Among live duplicates the first in the list
        // wins.
        for (auto& o : app.world().objects())
            if (o->name() == name && !o->destroyRequested()) return *o;
        // Throwing names the missing object in the test failure, where a null result would only
        // crash in the caller.
        throw std::runtime_error("no object " + name);
    }
    // Reads the object's own flag and ignores its parents: "enemy 0.0" counts as active even while
    // "level 0" is off.
    bool active(const std::string& name) { return object(name).activeSelf(); }
    // The Text must sit on the named object itself, so the enemy count is read from "enemy count
    // text", not from its parent "enemy count".
    std::string text(const std::string& name) { return object(name).getComponent<engine::Text>()->text; }
    kit::PlayerHealth& health() { return *object("player").getComponent<kit::PlayerHealth>(); }
    kit::Weapon& weapon(int slot) { return *object("weapons").getComponent<kit::WeaponList>()->weapon(slot); }
    float farClip(const std::string& name) { return object(name).getComponent<engine::Camera>()->farClipPlane; }

    // The active flag is set before the caller adds components, so a component put on an object
    // added with false, such as the zoom slider, begins on an inactive object. A null parent
    // leaves the object at the top of the scene.
    static engine::GameObject& add(engine::Scene& scene, const std::string& name, bool activeAtStart = true,
                                   engine::GameObject* parent = nullptr) {
        engine::GameObject& o = scene.createObject(name, parent);
        o.setActive(activeAtStart);
        return o;
    }
    static engine::Text& textObject(engine::Scene& scene, const std::string& name, engine::GameObject* parent = nullptr) {
        return add(scene, name, true, parent).addComponent<engine::Text>();
    }

    // Static because it is registered before any scene exists and works on the scene it is handed.
    // Both mission scenes use it, so they differ only in name and build index.
    static void build(engine::Scene& scene) {
        engine::GameObject& registryObject = add(scene, "registry");
        auto& registry = registryObject.addComponent<kit::EnemyRegistry>();

        // The player rig: body, hit points, camera, eight weapon slots (7 the sniper rifle).
        engine::GameObject& rig = add(scene, "player");
        rig.setTag("Player");
        rig.addComponent<engine::Rigidbody>();
        rig.addComponent<engine::CapsuleCollider>();
        rig.addComponent<kit::PlayerHealth>();
        engine::GameObject& eye = add(scene, "fps camera", true, &rig);
        eye.addComponent<engine::Camera>();
        engine::GameObject& weaponEye = add(scene, "weapon camera", true, &rig);
        weaponEye.addComponent<engine::Camera>();
        auto& list = add(scene, "weapons", true, &rig).addComponent<kit::WeaponList>();
        // Weapons join the list in slot order, which keeps the number in the name equal to the
        // list index. Only slot 0 starts owned and selectable; a test that needs another weapon
        // has to grant it.
        for (int slot = 0; slot < 8; ++slot) {
            auto& w = add(scene, "weapon " + std::to_string(slot), true, &list.gameObject()).addComponent<kit::Weapon>();
            w.owned = slot == 0;
            w.selectableInCycle = slot == 0;
            list.weapons.emplace_back(w);
        }
        auto& rigComponent = rig.addComponent<kit::PlayerRig>();
        rigComponent.cameraObject = eye;
        rigComponent.weaponList = list;
        rigComponent.readInput = false;

        engine::GameObject& controller = add(scene, "controller");
        controller.setTag("levelManager");
        controller.addComponent<engine::AudioSource>().playOnAwake = false;
        auto& m = controller.addComponent<commando::gameManager>();
        m.npcCount = registry;
        // Both fields hold the same object, so switching the rig off through one is visible
        // through the other.
        m._fpsmain = rig;
        m._fpsCharacter = rig;
        m._fpsCamera = eye;
        m._fpsWeaponCamera = weaponEye;
        m._weaponList = list;

        // Each row pairs the address of a controller field with the name of the object to create
        // for it. Objects in this table start active; those in the next one start inactive.
        for (auto [field, name] : std::vector<std::pair<engine::Ref<engine::GameObject>*, const char*>>{
                 {&m.tutorialPosition, "tutorial position"}, {&m.hutEnvironmentLight, "hut light"},
                 {&m._purpleNightLight, "night light"}, {&m._dayLight, "day light"}}) {
            *field = add(scene, name);
        }
        // The training targets are placed relative to this point: the first is at x = -50, z =
        // -40, which is 10 m straight ahead. Move both together.
        m.tutorialPosition->transform().setPosition({-50, 1, -50});
        // These start switched off, so a test that finds one active knows that something turned it
        // on after the build.
        for (auto [field, name] : std::vector<std::pair<engine::Ref<engine::GameObject>*, const char*>>{
                 {&m.fireIndicator, "fire indicator"}, {&m.ironSightIndicator, "iron sight indicator"},
                 {&m.switchWeaponIndicator, "switch weapon indicator"}, {&m.healthbarIndicator, "health bar indicator"},
                 {&m.skipTutorialButton, "skip tutorial button"}, {&m.tutorialEnvironment, "tutorial environment"},
                 {&m.moveAround, "move around"}, {&m.lookAround, "look around"},
                 {&m.skipTutorialPanel, "skip tutorial panel"}, {&m.trainingDetails, "training details"},
                 {&m.skull, "skull"}, {&m.headShotSkullAnimationImage, "head shot skull"},
                 {&m.rateUsPanel, "rate us panel"}, {&m.skipBtn, "skip button"}, {&m._pause, "pause panel"},
                 {&m._pauseButton, "pause button"}, {&m._ammo, "ammo"}, {&m._crossHair, "cross-hair"},
                 {&m._hitMark, "hit mark"}, {&m._grenadeAmmo, "grenade ammo"}, {&m._grenadeButton, "grenade button"},
                 {&m._fpsHealthkit, "health kit button"}, {&m._healingFX, "healing fx"}, {&m._miniMap, "mini map"},
                 {&m._controlsCanvas, "controls canvas"}, {&m.FakeLoading, "fake loading"}}) {
            *field = add(scene, name, false);
        }
        m._miniMap->setActive(true);  // the scene has it on; the controller switches it off
        m.typeWriterText = textObject(scene, "typewriter");
        m.instructionsTipMissionFailTxt = textObject(scene, "fail tip");
        m.instructionPausePanel = textObject(scene, "pause briefing");
        m._fpsHealthkitText = textObject(scene, "health kit count");
        // Only the parent is off; its text child is on and appears as soon as the parent is
        // activated. The health bar and its fill follow the same pattern.
        m._enemyCount = add(scene, "enemy count", false);
        textObject(scene, "enemy count text", m._enemyCount.get());
        m._health = add(scene, "health bar", false);
        auto& fill = add(scene, "health fill", true, m._health.get()).addComponent<engine::Image>();
        fill.type = engine::ImageType::Filled;
        fill.setFillAmount(0.3f);
        m.instructionPanel = add(scene, "instruction panel", false);
        engine::GameObject& frame = add(scene, "instruction frame", true, m.instructionPanel.get());
        add(scene, "instruction title", true, &frame);
        textObject(scene, "briefing", &frame);
        auto& slider = add(scene, "zoom slider", false).addComponent<engine::Slider>();
        slider.minValue = 5;
        slider.maxValue = 40;
        m.sniperZoomInSlider = slider;

        // Emptied first so that the tips pushed below land at indices 0 to 4, whatever the list
        // held before.
        m.instructionsTipMissionFail.clear();
        // Each pass adds exactly one entry to each of the six per-mission lists, so index k means
        // the same mission in all of them. Skipping a push for one mission would shift every later
        // one.
        for (int k = 0; k < 5; ++k) {
            const std::string n = std::to_string(k);
            engine::GameObject& marker = add(scene, "start " + n);
            // Position and heading both depend on k, which lets a test tell the starts apart:
            // start 2 is at x = 20, turned by 60 degrees.
            marker.transform().setPosition({10.0f * static_cast<float>(k), 1, 0});
            marker.transform().setRotation(engine::Quaternion::euler(0, 30.0f * static_cast<float>(k), 0));
            m._playerPositions.emplace_back(marker);
            engine::GameObject& level = add(scene, "level " + n, false);
            // Mission 0 gets 3 enemies and mission 4 gets 7. They are active under an inactive
            // level, so they come alive when the level is switched on.
            for (int e = 0; e < k + 3; ++e) {
                engine::GameObject& enemy = add(scene, "enemy " + n + "." + std::to_string(e), true, &level);
                enemy.transform().setPosition({200.0f + 10.0f * static_cast<float>(e), 0, 200});
                // Zero sight range, together with a distance of more than 250 from every mission
                // start, keeps the enemies from noticing the player by themselves.
                enemy.addComponent<kit::EnemyCharacter>().sightRange = 0;
            }
            m._levels.emplace_back(level);
            m._levelProps.emplace_back(add(scene, "props " + n, false));
            engine::GameObject& cut = add(scene, "cut scene " + n, false);
            add(scene, "flythrough " + n, true, &cut);
            m._cutScene.emplace_back(cut);
            m._eachLevelCutSceneTimeSpan.push_back(cutSceneSeconds);
            m.instructionsTipMissionFail.push_back("tip " + n);
        }
    }
};
