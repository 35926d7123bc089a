#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace commando {

// On the failed panel: each time the panel shows, its text says why the mission was lost, by the
// rule of a mission object in play ("Time is up", "The pilot was killed") or by the player's death
// ("You were killed"); empty when neither applies.
class FailureReason : public engine::Component {
    ENGINE_COMPONENT(FailureReason)
public:
    engine::Ref<engine::Text> reasonText;

    void listFields(engine::FieldList& fields) override;
    void onEnabled() override;
};

}  // namespace commando
