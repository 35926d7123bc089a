/*
 * Builds a small start-up scene in code instead of from a scene file. The ad facade comes first
 * with its identifiers, then a canvas that parents the title, the loading screen with its bar, and
 * the play button. The loading script does not search for its segments: it is handed them here,
 * one by one.
 */
#include "scenes/loading_demo_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "frontend/flasher.h"
#include "frontend/loading_script.h"
#include "services/ads_script.h"

namespace commando {

namespace {
constexpr float segmentWidth = 26, segmentGap = 4, barTop = 600, barLeft = 40;
}  // namespace

void buildLoadingDemoScene(engine::Scene& scene, const engine::Configuration& configuration) {
    auto& ads = scene.createObject("Ads").addComponent<AdsScript>();
    ads.Large1Ads = configuration.get("adPlacementLarge");
    ads.SmallAds = configuration.get("adPlacementSmall");
    ads.IntertAds = configuration.get("adPlacementInterstitial");
    ads.VideoNetwork_Ads = configuration.get("adPlacementVideoNetwork");
    ads.Heyzap_Ad = configuration.get("adPlacementHeyzap");
    ads.Banner_Ad = configuration.get("adPlacementBanner");
    ads.Banner_Ad2 = configuration.get("adPlacementBanner2");

    engine::GameObject& canvas = scene.createObject("Canvas");

    auto& title = scene.createObject("Title", &canvas).addComponent<engine::Text>();
    title.text = "Loading...";
    // The title spans 540 to 580, which leaves 20 units before the bar at 600.
    title.rect = {barLeft, barTop - 60, 400, 40};

    engine::GameObject& screen = scene.createObject("LoadingScreen", &canvas);
    auto& loading = screen.addComponent<LoadingScript>();
    for (int i = 0; i < LoadingScript::segmentCount; ++i) {
        auto& segment = scene.createObject("Segment " + std::to_string(i), &screen).addComponent<engine::Toggle>();
        // Each step is 26 + 4 = 30 units: segment 0 starts at 40, segment 1 at 70, and the last of
        // 40 at 1210, ending at 1236.
        segment.rect = {barLeft + static_cast<float>(i) * (segmentWidth + segmentGap), barTop, segmentWidth, 20};
        // Added in index order, so the list runs along the bar from its left end.
        loading.loadingToggle.push_back(segment);
    }

    engine::GameObject& play = scene.createObject("PlayButton", &canvas);
    auto& button = play.addComponent<engine::Button>();
    button.rect = {540, 300, 200, 80};
    play.addComponent<engine::Image>().rect = button.rect;
    play.addComponent<engine::CanvasGroup>();
    play.addComponent<flasher>().speed = 1.0f;
}

}  // namespace commando
