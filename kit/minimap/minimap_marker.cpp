#include "kit/minimap/minimap_marker.h"

namespace kit {

void MiniMapMarker::listFields(engine::FieldList& fields) {
    fields.add("icon", icon);
    fields.addReadOnly("shown", [this] { return std::string(shown() ? "true" : "false"); });
}

}  // namespace kit
