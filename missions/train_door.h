#pragma once

#include "engine/core/component.h"
#include "engine/render/animator.h"

namespace commando {

// A door of the train: anything walking into its trigger (the player or an enemy) plays the opening
// animation; the animation itself closes the door again.
class trainDoor : public engine::Component {
    ENGINE_COMPONENT(trainDoor)
public:
    bool doorOpen = false;  // something is inside the trigger
    engine::Ref<engine::Animator> Anim;  // taken from this object when created

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace commando
