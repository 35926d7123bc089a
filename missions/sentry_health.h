#pragma once

#include "engine/core/component.h"
#include "engine/render/animator.h"

namespace commando {

// The hit points of a sentry; it loses them on the message "GetDamage" (an integer). What happens at 0
// is not its concern.
class EnemyHealth : public engine::Component {
    ENGINE_COMPONENT(EnemyHealth)
public:
    int Health = 0;
    engine::Ref<engine::Animator> anim;

    void GetDamage(int damage);

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
};

}  // namespace commando
