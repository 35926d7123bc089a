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
    EXPECT_EQ(map.markers()[0].onMap, (engine::Vector2{1150, 70}));
    EXPECT_EQ(map.markers()[1].onMap, (engine::Vector2{1115, 55}));
    EXPECT_EQ(engine::readField(app.world(), "MiniMap.markers"),
              "[hostage person (10, 0, -4), bomb site target (3, 1, 2)]");
}

TEST_F(MiniMapTest, DisablingHidesAMarkerEnablingShowsItAndDestroyingRemovesIt) {
    MiniMapMarker& hostage = marker("hostage", {}, "person");
    MiniMapMarker& zone = marker("zone", {}, "target");
    hostage.setEnabled(false);
    EXPECT_EQ(listed(), std::vector<std::string>{"zone:target"});
    hostage.setEnabled(true);
    EXPECT_EQ(listed(), (std::vector<std::string>{"hostage:person", "zone:target"}));
    engine::destroy(zone);
    runFrames(1);
    EXPECT_EQ(listed(), std::vector<std::string>{"hostage:person"});
    EXPECT_NE(app.world().find("zone"), nullptr);  // the object stays, without its icon
    hostage.gameObject().setActive(false);
    EXPECT_TRUE(listed().empty());
}

}  // namespace
