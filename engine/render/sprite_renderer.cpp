/*
 * Lists a sprite renderer's fields, with its material shown by name and read-only.
 */
#include "engine/render/sprite_renderer.h"

namespace engine {

void SpriteRenderer::listFields(FieldList& fields) {
    COMMANDO_FIELD(fields, sprite);
    COMMANDO_FIELD(fields, color);
    fields.addReadOnly("material", [this] { return assetName(material); });
}

}  // namespace engine
