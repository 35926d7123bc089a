#pragma once

#include "engine/core/component.h"
#include "kit/widgets/sprite_widget.h"

namespace commando {

// One arrow of the damage overlay: it fades out and turns, relative to where the main camera looks
// (the hurt unit's own camera in a scene without one), toward the position the hit came from. The
// overlay drives it; it destroys its own object once it is deactivated.
class UIDamageIndicator : public engine::Component {
    ENGINE_COMPONENT(UIDamageIndicator)
public:
    engine::Ref<kit::SpriteWidget> sprite;
    engine::Ref<engine::GameObject> target;
    engine::Vector3 attackDirection{};
    float damageFadeSpeed = 0.2f;
    float alpha = 0.5f;
    float rotationOffset = 0;
    engine::Transform* mTrans = nullptr;

    void listFields(engine::FieldList& fields) override;
    void onDisabled() override;

    // Its own placement, looked up once and kept.
    engine::Transform& cachedTransform();
    // One pass of fading and turning.
    void UpdateDamage();
};

}  // namespace commando
