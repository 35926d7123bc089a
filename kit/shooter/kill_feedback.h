#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace kit {

// What the HUD shows at a kill, as the level design wires it: every enemy death sends markerMessage
// to the marker object (the kill-marker animation's event) and restarts the kill pop-up; a head-shot
// kill restarts the head-shot pop-up as well. A pop-up restarts by being switched off and on again.
// The marker's pictures (its children) show for markerSeconds after the last kill, fading out over
// its last fadeSeconds, then go away.
class KillFeedback : public engine::Component {
    ENGINE_COMPONENT(KillFeedback)
public:
    engine::Ref<engine::GameObject> marker;
    std::string markerMessage;
    engine::Ref<engine::GameObject> killPopUp;
    engine::Ref<engine::GameObject> headShotPopUp;
    float markerSeconds = 1.5f;  // game time from a kill to the marker's pictures going away
    float fadeSeconds = 0.4f;    // the last part of it, in which they fade

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void update() override;

private:
    void enemyDied();
    static void restart(const engine::Ref<engine::GameObject>& popUp);
    // Each picture's opacity at share (0..1) of what it had before the fade began.
    void fadePictures(float share);

    float markerLeft_ = 0;  // seconds until the marker's pictures are hidden; 0: nothing to hide
    std::vector<std::pair<engine::Ref<engine::Image>, float>> fading_;  // pictures fading, their own opacity
};

}  // namespace kit
