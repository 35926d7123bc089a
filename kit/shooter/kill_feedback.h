#pragma once

#include <string>

#include "engine/core/component.h"

namespace kit {

// What the HUD shows at a kill, as the level design wires it: every enemy death sends markerMessage
// to the marker object (the kill-marker animation's event) and restarts the kill pop-up; a head-shot
// kill restarts the head-shot pop-up as well. A pop-up restarts by being switched off and on again.
class KillFeedback : public engine::Component {
    ENGINE_COMPONENT(KillFeedback)
public:
    engine::Ref<engine::GameObject> marker;
    std::string markerMessage;
    engine::Ref<engine::GameObject> killPopUp;
    engine::Ref<engine::GameObject> headShotPopUp;

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;

private:
    void enemyDied();
    static void restart(const engine::Ref<engine::GameObject>& popUp);
};

}  // namespace kit
