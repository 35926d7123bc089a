/*
 * Checks how marker components in the world become icons on a map rectangle. The fixture's
 * marker() places a marked object, and the map's markers() gives the current entries with both
 * world and map positions; listed() reduces them to "object:icon" strings, so membership and order
 * are compared together. Offsets are measured from the centre object, or from the world origin in
 * the test that sets no centre.
 */
#include "kit/minimap/minimap.h"

#include "engine/core/component_registry.h"
#include "kit/minimap/minimap_marker.h"
#include "tests/support/app_fixture.h"

using kit::MiniMap;
using kit::MiniMapMarker;

namespace {

class MiniMapTest : public AppTest {
protected:
    MiniMapMarker& marker(const std::string& name, engine::Vector3 at, const std::string& icon) {
        engine::GameObject& object = make(name);
        object.transform().setPosition(at);
        auto& m = object.addComponent<MiniMapMarker>();
        m.icon = icon;
        return m;
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (const MiniMap::Entry& e : map.markers()) names.push_back(e.object + ":" + e.icon);
        return names;
    }
    MiniMap& map = make("mini map").addComponent<MiniMap>();
};

TEST_F(MiniMapTest, ListsTheLiveMarkersWithTheirWorldPositions) {
    marker("hostage", {10, 0, -4}, "person");
    marker("bomb site", {3, 1, 2}, "target");
    EXPECT_EQ(listed(), (std::vector<std::string>{"hostage:person", "bomb site:target"}));
    EXPECT_EQ(map.markers()[0].position, (engine::Vector3{10, 0, -4}));
    // A 200 x 100 map at (1000, 20) spanning 20 units round the player at (0, 0, -4).
    map.rect = {1000, 20, 200, 100};
    map.range = 20;
    map.centre = make("player");
    map.centre->transform().setPosition({0, 0, -4});
    // The range reaches from the middle to an edge, with a scale for each axis: 100 / 20 = 5
    // across and 50 / 20 = 2.5 down. The middle is (1100, 70), so 10 units east gives x = 1100 +
    // 50 = 1150.
    EXPECT_EQ(map.markers()[0].onMap, (engine::Vector2{1150, 70}));
    // 3 units east and 6 north of the player: x = 1100 + 15 and y = 70 - 15, as north is towards
    // smaller y. The marker's height of 1 plays no part.
    EXPECT_EQ(map.markers()[1].onMap, (engine::Vector2{1115, 55}));
    EXPECT_EQ(engine::readField(app.world(), "MiniMap.markers"),
              "[hostage person (10, 0, -4), bomb site target (3, 1, 2)]");
}

// A marker kept on the map stands at its edge when beyond the range, on the way to its place;
// others stay where they are (off the map).
TEST_F(MiniMapTest, AMarkerKeptOnTheMapStandsAtItsEdgeBeyondTheRange) {
    map.rect = {0, 0, 200, 100};
    map.range = 20;
    marker("far", {0, 0, 200}, "place").keepOnMap = false;
    marker("objective", {0, 0, 200}, "objective").keepOnMap = true;
    marker("near objective", {10, 0, 0}, "objective").keepOnMap = true;
    marker("east and north", {80, 0, 40}, "objective").keepOnMap = true;
    const std::vector<MiniMap::Entry> shown = map.markers();
    ASSERT_EQ(shown.size(), 4u);
    // With the middle at (100, 50), 200 units north is 200 x 2.5 = 500 up: 50 - 500 = -450.
    EXPECT_EQ(shown[0].onMap, (engine::Vector2{100, -450})) << "off the map";
    EXPECT_NEAR(shown[1].onMap.x, 100, 1e-3f);
    EXPECT_NEAR(shown[1].onMap.y, 0, 0.1f) << "on the top edge, north";
    EXPECT_EQ(shown[2].onMap, (engine::Vector2{150, 50})) << "within range: where it is";
    // (80, 40) shows at (500, -50), (400, -100) from the middle: the right edge comes first.
    EXPECT_NEAR(shown[3].onMap.x, 200, 0.2f);
    // Both parts of the offset shrink by the same factor, which keeps the direction: 100 / 400 =
    // 0.25 brings x to the edge and y to 50 - 25 = 25.
    EXPECT_NEAR(shown[3].onMap.y, 25, 0.1f);
    // A marker held at the edge must still count as inside the rectangle; the tolerances above
    // leave room for it to stand slightly inwards.
    for (const MiniMap::Entry& e : shown) {
        if (e.icon == "objective") {
            EXPECT_TRUE(map.rect.contains(e.onMap)) << e.object;
        }
    }
}

TEST_F(MiniMapTest, DisablingHidesAMarkerEnablingShowsItAndDestroyingRemovesIt) {
    MiniMapMarker& hostage = marker("hostage", {}, "person");
    MiniMapMarker& zone = marker("zone", {}, "target");
    hostage.setEnabled(false);
    EXPECT_EQ(listed(), std::vector<std::string>{"zone:target"});
    hostage.setEnabled(true);
    // A marker enabled again returns to its earlier place ahead of zone and does not join the end
    // of the list.
    EXPECT_EQ(listed(), (std::vector<std::string>{"hostage:person", "zone:target"}));
    // This destroys the component and not its object; the frame that follows lets the removal take
    // effect before the list is read.
    engine::destroy(zone);
    runFrames(1);
    EXPECT_EQ(listed(), std::vector<std::string>{"hostage:person"});
    EXPECT_NE(app.world().find("zone"), nullptr);  // the object stays, without its icon
    hostage.gameObject().setActive(false);
    EXPECT_TRUE(listed().empty());
}

}  // namespace
