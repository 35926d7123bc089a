/*
 * Instantiates a template under a parent, and touches the copy's scale and layer only when there
 * is one.
 */
#include "kit/widgets/add_child.h"

namespace kit {

engine::GameObject* addChild(engine::GameObject& parent, const engine::Template& from) {
    engine::GameObject* copy = engine::instantiate(from, {}, {}, &parent);
    if (!copy) return nullptr;
    copy->transform().setLocalScale(engine::Vector3::one());
    copy->setLayer(parent.layer());
    return copy;
}

}  // namespace kit
