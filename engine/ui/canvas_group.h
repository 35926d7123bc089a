#pragma once

#include "engine/core/component.h"

namespace engine {

// Settings for an object's whole branch of the interface: how opaque it is drawn, whether its
// widgets can be used, and whether the pointer can hit them. A disabled group has no effect.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void listFields(FieldList& fields) override;

    // Whether no enabled group on object or its ancestors turns interaction off.
    static bool allowsInteraction(const GameObject& object);
    // Whether no enabled group on object or its ancestors lets the pointer through.
    static bool allowsRaycasts(const GameObject& object);
};

}  // namespace engine
