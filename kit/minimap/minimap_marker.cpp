/*
 * Lists the marker's settings and its live shown() state as fields; MiniMap::markers() reads them
 * to place the icon.
 */
#include "kit/minimap/minimap_marker.h"

#include "engine/ui/widget_fields.h"

namespace kit {

void MiniMapMarker::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, icon);
    COMMANDO_FIELD(fields, keepOnMap);
    engine::addComputed<bool>(fields, "shown", [this] { return shown(); });
}

}  // namespace kit
