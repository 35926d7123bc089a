#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace commando {

// The mission selection: one mission card at a time, browsable from the first mission up to the
// first one not yet completed; Start stores the mission's numbers and loads its scene behind the
// loading panel and its progress bar. Rebuilt from "Level Completed" each time it becomes active.
// The direct level buttons (levelSetting, sceneSetting, Next, LevelsHintSettings) serve a layout
// with one button per level.
class levelManager1 : public engine::Component {
    ENGINE_COMPONENT(levelManager1)
public:
    engine::Ref<engine::GameObject> gunselectionCamera;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::AudioSource> clickSound;
    engine::Ref<engine::GameObject> packagesPanel;
    engine::Ref<engine::GameObject> GunSelectionPanel;
    int levelsCompleted = 0;
    engine::Ref<engine::GameObject> startMissionButton;  // carries a Button and a flasher
    engine::Ref<engine::Text> coinsTotal;
    engine::Ref<engine::Text> missionCount;
    std::vector<std::string> missionNames;
    engine::Ref<engine::Text> missionNameTxt;
    engine::Ref<engine::GameObject> levelImage;  // carries an Image
    std::vector<std::string> levelImages;        // picture names; one per mission: N missions
    std::vector<std::string> LevelsHint;
    engine::Ref<engine::Button> NextBtn;  // its object carries a flasher
    engine::Ref<engine::Text> LevelHintTxt;
    bool IsLevelSelected = false;

private:
    bool isback = false;

public:
    float swapingSpeed = 0;
    int levelIndex = 0;
    engine::Ref<engine::GameObject> NoInternetPopup;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> forwardbtn;
    engine::Ref<engine::GameObject> backwardbtn;
    engine::Ref<engine::Slider> sd;

    void listFields(engine::FieldList& fields) override;
    // Opens on the first mission not yet completed, each time the screen becomes active.
    void onEnabled() override;
    // The browse buttons follow the card shown.
    void update() override;

    void Forward();
    void Backward();
    // One step forward without the click.
    void Forward2();
    void StartMission();
    void BackToLevelSelection();
    void packagePanel();
    void crossPackagesPanel();
    void levelSetting(int levelNum);
    void sceneSetting(int scene);
    void Next();
    void LevelsHintSettings();
    void buttonClick();

private:
    int missionTotal() const { return static_cast<int>(levelImages.size()); }
    void showCard(int k);
    // Locked: the start button neither pressable nor pulsing, the padlock shown.
    void setLocked(bool locked);
    engine::Sequence loadMission(std::string sceneName);
    // The entry of a per-mission list, or none with an error line naming the list and the step.
    const std::string* entry(const std::vector<std::string>& list, long long index, std::string_view listName,
                             std::string_view step) const;
};

}  // namespace commando
