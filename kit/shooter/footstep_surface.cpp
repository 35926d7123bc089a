/*
 * Lists the surface's step clip as the field footstepSound, nothing more.
 */
#include "kit/shooter/footstep_surface.h"

#include "engine/core/field_list.h"

namespace kit {

void FootstepSurface::listFields(engine::FieldList& fields) { engine::addClipField(fields, "footstepSound", footstepSound); }

}  // namespace kit
