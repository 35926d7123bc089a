#include "damage/damage_arrow.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace commando {

void UIDamageIndicator::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, sprite);
    COMMANDO_FIELD(fields, target);
    COMMANDO_FIELD(fields, attackDirection);
    COMMANDO_FIELD(fields, damageFadeSpeed);
    COMMANDO_FIELD(fields, alpha);
    COMMANDO_FIELD(fields, rotationOffset);
    fields.addReadOnly("mTrans", [this] { return engine::FieldList::describe(mTrans ? &mTrans->gameObject() : nullptr); });
    fields.addOperation("UpdateDamage", [this] { UpdateDamage(); });
}

void UIDamageIndicator::onDisabled() {
    // Retired by the overlay: the arrow is not reused.
    if (!gameObject().activeInHierarchy()) engine::destroy(gameObject());
}

engine::Transform& UIDamageIndicator::cachedTransform() {
    if (!mTrans) mTrans = &transform();
    return *mTrans;
}

void UIDamageIndicator::UpdateDamage() {
    alpha -= engine::Time::deltaTime() * damageFadeSpeed;
    engine::GameObject* hurt = target.get();
    // The view the player sees: the main camera, or in a scene without one the hurt unit's own (a
    // first-person player's eye), so that the arrow turns with the player's look there too.
    engine::Camera* camera = engine::Camera::main();
    if (!camera && hurt) camera = hurt->getComponentInChildren<engine::Camera>();
    // Without its unit (the overlay retires it in this pass) or a camera there is nothing to point at.
    if (hurt && camera) {
        engine::Vector3 d = attackDirection - hurt->transform().position();
        d.y = 0;
        d = d.normalized();
        const engine::Vector3 f = camera->transform().forward();
        const float c = engine::dot(f, d);
        const float s = engine::cross(f, d).y;
        rotationOffset = (1 - c) * (s > 0 ? -90.0f : 90.0f);
        cachedTransform().setLocalEulerAngles({0, 0, rotationOffset});
    }
    if (kit::SpriteWidget* arrow = sprite.get()) arrow->setAlpha(alpha);
}

}  // namespace commando
