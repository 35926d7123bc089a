/*
 * Works out which markers the mini-map shows and where their icons stand. markers() searches the
 * world afresh on each call, takes the markers that are shown, and passes their positions through
 * toMap() and, for those kept on the map, towardsEdge(). Nothing is cached, so reading the
 * "markers" field repeats the search.
 */
#include "kit/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/widget_fields.h"
#include "kit/minimap/minimap_marker.h"

namespace kit {

void MiniMap::listFields(engine::FieldList& fields) {
    Widget::listFields(fields);
    COMMANDO_FIELD(fields, centre);
    COMMANDO_FIELD(fields, range);
    fields.addReadOnly("markers", [this] {
        std::string text = "[";
        bool first = true;
        for (const Entry& entry : markers()) {
            text += (first ? "" : ", ") + entry.object + " " + entry.icon + " " + engine::fieldText(entry.position);
            first = false;
        }
        return text + "]";
    });
}

engine::Vector2 MiniMap::toMap(engine::Vector3 world) const {
    engine::Vector3 from = centre ? centre->transform().position() : engine::Vector3{};
    // A range of 0 or less gives a scale of 0, which puts all positions in the middle instead of
    // dividing by zero. With range 100 and a map 200 wide at x 0, an object 50 units east lands at
    // 100 * 1.5 = 150.
    float scale = range > 0 ? 1.0f / range : 0.0f;
    return {rect.x + rect.width * 0.5f * (1 + (world.x - from.x) * scale),
            rect.y + rect.height * 0.5f * (1 - (world.z - from.z) * scale)};
}

engine::Vector2 MiniMap::towardsEdge(engine::Vector2 onMap) const {
    const engine::Vector2 middle = rect.centre();
    const engine::Vector2 way{onMap.x - middle.x, onMap.y - middle.y};
    const float halfWidth = rect.width * 0.5f, halfHeight = rect.height * 0.5f;
    // The larger of the two ratios tells how far outside the point is, 1 being the edge. With half
    // sizes 100 and 50, an offset of (200, 50) gives 2; dividing both parts by 2.002 gives about
    // (99.9, 25), so the direction is kept.
    const float over = std::max(halfWidth > 0 ? std::fabs(way.x) / halfWidth : 0.0f,
                                halfHeight > 0 ? std::fabs(way.y) / halfHeight : 0.0f);
    if (over <= 1) return onMap;
    // A hair inside, so that the edge counts as on the map.
    const float onEdge = over * 1.001f;
    return {middle.x + way.x / onEdge, middle.y + way.y / onEdge};
}

std::vector<MiniMap::Entry> MiniMap::markers() const {
    std::vector<Entry> shown;
    for (MiniMapMarker* marker : gameObject().world().findObjectsOfType<MiniMapMarker>())
        if (marker->shown() && !marker->gameObject().destroyRequested())
            {
            engine::Vector3 at = marker->transform().position();
            engine::Vector2 onMap = toMap(at);
            if (marker->keepOnMap) onMap = towardsEdge(onMap);
            shown.push_back(Entry{marker->name(), marker->icon, at, onMap});
        }
    return shown;
}

}  // namespace kit
