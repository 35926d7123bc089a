#pragma once

#include <string>

#include "engine/core/component.h"

namespace kit {

// What the HUD shows at a kill, as the level design wires it: every enemy death sends markerMessage
// to the marker object (the kill-marker animation's event) and restarts the kill pop-up; a head-shot
// kill restarts the head-shot pop-up as well. A pop-up restarts by being switched off and on again.
// The marker's pictures (its children) show for markerSeconds after the last kill, then go away.
class KillFeedback : public engine::Component {
    ENGINE_COMPONENT(KillFeedback)
public:
    engine::Ref<engine::GameObject> marker;
    std::string markerMessage;
    engine::Ref<engine::GameObject> killPopUp;
    engine::Ref<engine::GameObject> headShotPopUp;
    float markerSeconds = 1.5f;  // game time from a kill to the marker's pictures going away

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void update() override;

private:
    void enemyDied();
    static void restart(const engine::Ref<engine::GameObject>& popUp);

    float markerLeft_ = 0;  // seconds until the marker's pictures are hidden; 0: nothing to hide
};

}  // namespace kit
