#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "gameplay/dialog_boxes.h"

namespace commando {

// Pause, resume, retry and exit through the dialog boxes of menuManager1; the back key toggles the
// pause while a mission is in play.
class gameplayUIController : public engine::Component {
    ENGINE_COMPONENT(gameplayUIController)
public:
    engine::Ref<menuManager1> dialogManager;
    std::shared_ptr<engine::AudioClip> btnClickSound;
    engine::Ref<engine::GameObject> loading;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void update() override;

    void Pause();
    void Resume();
    void Retry();
    void Menu();
    void Next();
    void buttonClick();

private:
    bool isPause = false;  // the pause dialog is open
};

}  // namespace commando
