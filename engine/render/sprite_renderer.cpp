#include "engine/render/sprite_renderer.h"

namespace engine {

void SpriteRenderer::listFields(FieldList& fields) {
    fields.add("sprite", sprite);
    fields.add("color", color);
    fields.addReadOnly("material", [this] { return assetName(material); });
}

}  // namespace engine
