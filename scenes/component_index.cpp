#include "scenes/component_index.h"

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
#include "kit/kit_components.h"
#include "kit/shooter/shooter_components.h"
#include "services/ads_script.h"
#include "services/daily_reward_ui.h"
#include "services/daily_rewards.h"
#include "services/daily_rewards_interface.h"
#include "services/my_google_play_services.h"
#include "store/free_coins_reward_video.h"
#include "store/gun_rotate.h"
#include "store/gun_selection.h"
#include "store/store_manager.h"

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
    return index;
}
}  // namespace

const engine::ComponentRegistry& componentIndex() {
    static const engine::ComponentRegistry index = makeIndex();
    return index;
}

}  // namespace commando
