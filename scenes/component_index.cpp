#include "scenes/component_index.h"

#include "damage/auto_despawn.h"
#include "damage/ball.h"
#include "damage/spawner.h"
#include "damage/ui_damage.h"
#include "damage/ui_damage_indicator.h"
#include "damage/ui_health.h"
#include "damage/unit_health.h"
#include "engine/engine_components.h"
#include "frontend/flasher.h"
#include "frontend/level_manager1.h"
#include "frontend/loading_script.h"
#include "frontend/main_menu_controller.h"
#include "frontend/nointernet.h"
#include "frontend/privacy_policy.h"
#include "gameplay/breakable_object.h"
#include "gameplay/death_animation_skull_image.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_ui_controller.h"
#include "gameplay/grenade_text.h"
#include "gameplay/head_shoot_points_count_animation.h"
#include "gameplay/menu_manager1.h"
#include "gameplay/points_count.h"
#include "gameplay/training_ammo_supply.h"
#include "kit/kit_components.h"
#include "kit/shooter/shooter_components.h"
#include "missions/bomb_dispose.h"
#include "missions/collect_computer_data.h"
#include "missions/damager.h"
#include "missions/ending_cutscene_script.h"
#include "missions/enemy.h"
#include "missions/enemy_health.h"
#include "missions/helicopter_rescue.h"
#include "missions/night_mission.h"
#include "missions/resisting_enemies.h"
#include "missions/satellite_mission.h"
#include "missions/searchlight.h"
#include "missions/saving_hostage.h"
#include "missions/tower_escape.h"
#include "missions/train_door.h"
#include "missions/train_mission.h"
#include "missions/watch_tower_mission.h"
#include "services/ads_script.h"
#include "services/daily_reward_ui.h"
#include "services/daily_rewards.h"
#include "services/daily_rewards_interface.h"
#include "services/my_google_play_services.h"
#include "store/free_coins_reward_video.h"
#include "store/gun_rotate.h"
#include "store/gun_selection.h"
#include "store/store_manager.h"
#include "utilities/camera_index_change.h"
#include "utilities/closedemo.h"
#include "utilities/edge_climb_trigger_activate.h"
#include "utilities/field_accessor.h"
#include "utilities/float_health_accessor.h"
#include "utilities/int_health_accessor.h"
#include "utilities/mo.h"
#include "utilities/new_behaviour_script.h"
#include "utilities/pe_destory_timed.h"
#include "utilities/rain_gui.h"
#include "utilities/reload.h"
#include "utilities/take_screenshot.h"
#include "utilities/third_person_controller_demo.h"

namespace commando {

namespace {
engine::ComponentRegistry makeIndex() {
    engine::ComponentRegistry index;
    engine::addEngineComponents(index);
    kit::addKitComponents(index);
    kit::addShooterComponents(index);

    // Front end
    index.add<LoadingScript>("frontend");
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
    index.add<DailyRewards>("services");
    index.add<DailyRewardsInterface>("services");
    index.add<DailyRewardUI>("services");

    // Missions
    index.add<Enemy>("missions");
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
    index.add<ResistingEnemies>("missions");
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
    index.add<IntHealthAccessor>("utilities");
    index.add<FloatHealthAccessor>("utilities");
    return index;
}
}  // namespace

const engine::ComponentRegistry& componentIndex() {
    static const engine::ComponentRegistry index = makeIndex();
    return index;
}

}  // namespace commando
