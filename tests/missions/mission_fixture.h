#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/services/stored_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/ads/ad_sdk.h"
#include "tests/gameplay/mission_fixture.h"

// The small gameplay scene with a mission's panels beside it: the complete panel with its four reward
// texts, the failed panel with its tip, the alert message and a progress bar with its fill.
class MissionPanelsTest : public MissionTest {
protected:
    // Opens the scene for the stored mission and adds the panels; the HUD is on as in play.
    void openMission(int levelNumber, const std::string& scene = "hut testing") {
        engine::Prefs::setInt("tutorial", 1);
        engine::Prefs::setInt("LevelNumber", levelNumber);
        open(scene);
        runFrames(1);
        for (const char* name : {"complete panel", "fail panel", "alert message", "bar"}) make(name).setActive(false);
        for (const char* name : {"base text", "head shots text", "kills text", "grand text", "count text"})
            make(name).addComponent<engine::Text>();
        make("fail tip line", &object("fail panel")).addComponent<engine::Text>();
        auto& fill = make("bar fill", &object("bar")).addComponent<engine::Image>();
        fill.type = engine::ImageType::Filled;
        for (const char* hud : {"ammo", "enemy count", "controls canvas", "cross-hair"}) object(hud).setActive(true);
        engine::AudioListener::setVolume(1);
    }

    // Points every panel field the mission component has at the objects above.
    template <class Mission>
    void wire(Mission& m) {
        if constexpr (requires { m.levelCompletePanel; }) m.levelCompletePanel = object("complete panel");
        if constexpr (requires { m.levelFailPanel; }) m.levelFailPanel = object("fail panel");
        if constexpr (requires { m.levelFailPanelTip; }) m.levelFailPanelTip = object("fail tip line");
        if constexpr (requires { m.missionAlertMessage; }) m.missionAlertMessage = object("alert message");
        if constexpr (requires { m.ammoImage; }) m.ammoImage = object("ammo");
        if constexpr (requires { m.enemyCount; }) m.enemyCount = object("enemy count");
        if constexpr (requires { m.controlsPanel; }) m.controlsPanel = object("controls canvas");
        if constexpr (requires { m._barCompletion; }) m._barCompletion = object("bar");
        if constexpr (requires { m._missionCompleteTotalTxt; }) {
            m._missionCompleteTotalTxt = *object("base text").getComponent<engine::Text>();
            m._headShotsTotalTxt = *object("head shots text").getComponent<engine::Text>();
            m._enemyDeathCount = *object("kills text").getComponent<engine::Text>();
            m._grandTotalTxt = *object("grand text").getComponent<engine::Text>();
        }
    }

    // The four reward texts: base, head shots, kills, grand total.
    std::vector<std::string> rewardTexts() {
        return {text("base text"), text("head shots text"), text("kills text"), text("grand text")};
    }
    float barFill() { return object("bar fill").getComponent<engine::Image>()->fillAmount(); }
    const std::vector<std::string>& adCalls() { return kit::AdSdk::current().entryPoints(); }
    static float volume() { return engine::AudioListener::volume(); }
};
