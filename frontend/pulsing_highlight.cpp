/*
 * Computes one pulse value per frame and applies it to whichever of four components the object
 * has; missing ones are skipped.
 */
#include "frontend/pulsing_highlight.h"

#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/scalar.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"

namespace commando {

using engine::Color;

void flasher::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, speed); }

void flasher::update() {
    // Runs from 0 to 1 and back. At speed 2, 0.25 seconds gives 0.5, 0.5 gives 1 and 1 gives 0
    // again; speed 0 holds it at 0.
    float p = engine::pingPong(engine::Time::time() * speed, 1.0f);
    // Each renderer pulses on its own copy of the material, never on one other objects share.
    if (auto* sprite = getComponent<engine::SpriteRenderer>())
        if (engine::Material* own = sprite->ownMaterial()) own->color = engine::lerp(Color::grey(), Color::yellow(), p);
    if (auto* mesh = getComponent<engine::MeshRenderer>())
        if (engine::Material* own = mesh->ownMaterial()) own->color = engine::lerp(Color::red(), Color::yellow(), p);
    if (auto* light = getComponent<engine::Light>()) light->color = engine::lerp(Color::red(), Color::yellow(), p);
    // Alpha moves between 0.7 and 1, so the group never fades out.
    if (auto* group = getComponent<engine::CanvasGroup>()) group->alpha = 0.7f + 0.3f * p;
}

}  // namespace commando
