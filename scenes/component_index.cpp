/*
 * Builds the one table of component types that the scene file reader works from. makeIndex fills a
 * local registry, first with the engine's types, then the two kit sets, then the game's own, group
 * by group; componentIndex keeps the finished registry for the rest of the run and hands out
 * read-only access to it. A component type that neither this list nor one of the three helper
 * calls adds is absent from the index that sceneFileReader passes on.
 */
#include "scenes/component_index.h"

#include "damage/auto_despawn.h"
#include "damage/damage_arrow.h"
#include "damage/damage_overlay.h"
#include "damage/health_bar.h"
#include "damage/object_pool.h"
#include "damage/projectile.h"
#include "damage/unit_health.h"
#include "engine/engine_components.h"
#include "frontend/connection_guard.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu_controller.h"
#include "frontend/mission_selection.h"
#include "frontend/privacy_policy.h"
#include "frontend/pulsing_highlight.h"
#include "gameplay/dialog_boxes.h"
#include "gameplay/game_manager.h"
#include "gameplay/grenade_counter.h"
#include "gameplay/head_shot_points_popup.h"
#include "gameplay/kill_marker_event.h"
#include "gameplay/kill_points_popup.h"
#include "gameplay/pause_dialog.h"
#include "gameplay/training_ammo_supply.h"
#include "gameplay/training_target.h"
#include "kit/kit_components.h"
#include "kit/shooter/shooter_components.h"
#include "missions/bomb_dispose.h"
#include "missions/collect_computer_data.h"
#include "missions/detection_zone.h"
#include "missions/ending_cutscene.h"
#include "missions/failure_reason.h"
#include "missions/helicopter_rescue.h"
#include "missions/night_mission.h"
#include "missions/objective_guide.h"
#include "missions/passing_scenery.h"
#include "missions/resisting_enemies.h"
#include "missions/satellite_mission.h"
#include "missions/searchlight.h"
#include "missions/saving_hostage.h"
#include "missions/sentry.h"
#include "missions/sentry_health.h"
#include "missions/sentry_shooting.h"
#include "missions/train_door.h"
#include "missions/train_mission.h"
#include "missions/watch_tower_mission.h"
#include "services/ad_placement.h"
#include "services/daily_reward_day.h"
#include "services/daily_reward_screen.h"
#include "services/daily_rewards.h"
#include "services/play_games_services.h"
#include "store/free_coins_reward.h"
#include "store/gun_rotate.h"
#include "store/gun_store.h"
#include "store/swipe_item_store.h"
#include "utilities/camera_switcher.h"
#include "utilities/field_accessor.h"
#include "utilities/float_health_accessor.h"
#include "utilities/int_health_accessor.h"
#include "utilities/orbit_camera.h"
#include "utilities/particle_timer.h"
#include "utilities/placeholder_component.h"
#include "utilities/quit_button.h"
#include "utilities/reload_button.h"
#include "utilities/take_screenshot.h"
#include "utilities/third_person_controller_demo.h"
#include "utilities/time_scale_slider.h"
#include "utilities/trigger_switch.h"

namespace commando {

namespace {
// The type is given as a template argument, so a misspelt type does not compile, while the group
// is plain text and a misspelt group does. A new component needs both its header above and an add
// line here.
engine::ComponentRegistry makeIndex() {
    engine::ComponentRegistry index;
    // These three calls bring in types that are not listed below, so look in them too before
    // deciding that a component is not registered.
    engine::addEngineComponents(index);
    kit::addKitComponents(index);
    kit::addShooterComponents(index);

    // Front end
    index.add<LoadingScript>("frontend");
    // flasher and LoadingScript are also added directly in code by buildLoadingDemoScene, which
    // does not go through this index.
    index.add<flasher>("frontend");
    index.add<PrivacyPolicy>("frontend");
    index.add<nointernet>("frontend");
    index.add<MainMenuController>("frontend");
    index.add<levelManager1>("frontend");

    // Economy and store
    index.add<GunRotate>("store");
    index.add<FreeCoinsRewardVideo>("store");
    index.add<StoreManager>("store");
    index.add<GunSelection>("store");

    // Gameplay scene
    index.add<gameManager>("gameplay");
    index.add<gameplayUIController>("gameplay");
    index.add<menuManager1>("gameplay");
    index.add<BreakableObject>("gameplay");
    index.add<TrainingAmmoSupply>("gameplay");
    index.add<deathAnimationSkullImage>("gameplay");
    index.add<GrenadeText>("gameplay");
    index.add<PointsCount>("gameplay");
    index.add<HeadShootPointsCountAnimation>("gameplay");

    // Platform services
    index.add<AdsScript>("services");
    index.add<MyGooglePlayServices>("services");
    // The daily reward's three types are separate components, and each needs its own line;
    // registering one does not bring in the others.
    index.add<DailyRewards>("services");
    index.add<DailyRewardsInterface>("services");
    index.add<DailyRewardUI>("services");

    // Missions
    index.add<Enemy>("missions");
    // Enemy, EnemyHealth and Damager are grouped with the missions, while UnitHealth and UIHealth
    // are under "damage". The group comes from the text passed here, not from the type's name, so
    // search both when looking for a health component.
    index.add<EnemyHealth>("missions");
    index.add<Damager>("missions");
    index.add<SavingHostage>("missions");
    index.add<collectComputerData>("missions");
    index.add<BombDispose>("missions");
    index.add<SatelliteMission>("missions");
    index.add<EndingCutsceneScript>("missions");
    index.add<TowerEscape>("missions");
    index.add<HelicopterRescue>("missions");
    index.add<WatchTowerMission>("missions");
    index.add<Searchlight>("missions");
    index.add<NightMission>("missions");
    index.add<PassingScenery>("missions");
    index.add<ResistingEnemies>("missions");
    index.add<ObjectiveGuide>("missions");
    index.add<FailureReason>("missions");
    index.add<TrainMission>("missions");
    index.add<trainDoor>("missions");

    // Damage feedback overlay
    index.add<UIDamage>("damage");
    index.add<UIDamageIndicator>("damage");
    index.add<UnitHealth>("damage");
    index.add<UIHealth>("damage");
    index.add<Ball>("damage");
    index.add<Spawner>("damage");
    index.add<AutoDespawn>("damage");

    // Scene utilities
    index.add<CameraIndexChange>("utilities");
    index.add<MO>("utilities");
    index.add<TakeScreenshot>("utilities");
    index.add<RainGUI>("utilities");
    index.add<Reload>("utilities");
    index.add<closedemo>("utilities");
    index.add<EdgeClimbTriggerActivate>("utilities");
    index.add<NewBehaviourScript>("utilities");
    index.add<PEDestoryTimed>("utilities");
    index.add<ThirdPersonControllerDemo>("utilities");
    index.add<FieldAccessor>("utilities");
    // The integer and the float accessor are two distinct types, so both are registered.
    index.add<IntHealthAccessor>("utilities");
    index.add<FloatHealthAccessor>("utilities");
    // The registry is returned by value and becomes the static below; after that it can only be
    // reached as const, so every addition has to happen before this line.
    return index;
}
}  // namespace

const engine::ComponentRegistry& componentIndex() {
    // Being local to the function, the static is built on the first call, not during program
    // start, so it does not depend on the order in which other files' globals are set up. The
    // language runs the initialiser once even if threads call together, and later calls return the
    // same object, so references to it stay valid until the program ends.
    static const engine::ComponentRegistry index = makeIndex();
    return index;
}

}  // namespace commando
