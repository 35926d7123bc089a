// The bot's way-finding: round a wall instead of into it, out of a detection zone's way, and the
// place out of an enemy's sight behind cover.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay/path_finder.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "tests/support/app_fixture.h"

namespace {

using commando::autoplay::KeepOut;
using commando::autoplay::PathFinder;

class PathFinderTest : public AppTest {
protected:
    PathFinderTest() {
        engine::GameObject& ground = make("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().size = {200, 1, 200};
    }
    void wall(engine::Vector3 at, engine::Vector3 size) {
        engine::GameObject& w = make("wall");
        w.transform().setPosition(at);
        w.addComponent<engine::BoxCollider>().size = size;
    }
    static bool inBox(engine::Vector3 p, engine::Vector3 middle, engine::Vector3 half) {
        return std::abs(p.x - middle.x) < half.x && std::abs(p.z - middle.z) < half.z;
    }
    // Whether each step of the way stays clear of the box (checked every 10 cm along it).
    static bool wayAvoids(engine::Vector3 start, const std::vector<engine::Vector3>& way, engine::Vector3 middle,
                          engine::Vector3 half) {
        engine::Vector3 from = start;
        for (engine::Vector3 to : way) {
            for (int i = 0; i <= 10; ++i)
                if (inBox(from + (to - from) * (static_cast<float>(i) / 10), middle, half)) return false;
            from = to;
        }
        return true;
    }

    PathFinder finder;
};

TEST_F(PathFinderTest, AWayGoesRoundAWallAndEndsAtTheGoal) {
    // A wall 10 m wide across the straight line, 2 m high.
    wall({0, 1, 5}, {10, 2, 0.5f});
    const engine::Vector3 start{0.5f, 0, 0.5f};
    const engine::Vector3 goal{0.5f, 0, 10.5f};
    const std::vector<engine::Vector3> way = finder.plan(start, goal);
    ASSERT_FALSE(way.empty());
    EXPECT_NEAR(way.back().x, goal.x, 1e-4f);
    EXPECT_NEAR(way.back().z, goal.z, 1e-4f);
    EXPECT_TRUE(wayAvoids(start, way, {0, 0, 5}, {5, 0, 0.25f}));
    // Round an end of the wall, not much further than that.
    EXPECT_LT(way.size(), 25u);
}

TEST_F(PathFinderTest, AGoalInsideSomethingSolidGetsAWayAsNearAsItCanGo) {
    wall({0, 1, 8}, {4, 2, 4});
    const std::vector<engine::Vector3> way = finder.plan({0.5f, 0, 0.5f}, {0.5f, 0, 8.5f});
    ASSERT_FALSE(way.empty());
    const engine::Vector3 end = way.back();
    EXPECT_FALSE(inBox(end, {0, 0, 8}, {2, 0, 2}));
    EXPECT_LT(std::abs(end.z - 8) + std::abs(end.x), 5.0f);
}

TEST_F(PathFinderTest, AWayKeepsOutOfADetectionZone) {
    const KeepOut zone{{0, 0, 6}, {3, 1, 2}};
    const engine::Vector3 start{0.5f, 0, 0.5f};
    const std::vector<engine::Vector3> way = finder.plan(start, {0.5f, 0, 12.5f}, {zone});
    ASSERT_FALSE(way.empty());
    EXPECT_NEAR(way.back().z, 12.5f, 1e-4f);
    EXPECT_TRUE(wayAvoids(start, way, zone.middle, zone.extent));
}

TEST_F(PathFinderTest, CoverIsBehindTheWallFromTheEnemysEyes) {
    // A crate 1.6 m high 3 m to the player's right; the enemy 20 m ahead.
    wall({3.5f, 0.8f, 2}, {2, 1.6f, 0.6f});
    const engine::Vector3 enemyEye{3.5f, 1.6f, 22};
    const std::optional<engine::Vector3> spot = finder.coverFrom({0.5f, 0, 0.5f}, enemyEye, 8);
    ASSERT_TRUE(spot.has_value());
    EXPECT_TRUE(PathFinder::blocked(enemyEye, {spot->x, spot->y + 1.3f, spot->z}));
    EXPECT_LT(spot->z, 2.0f);
    // Nothing to hide behind within reach: no cover.
    EXPECT_FALSE(finder.coverFrom({-40.5f, 0, 0.5f}, {-40.5f, 1.6f, 20}, 6).has_value());
}

}  // namespace
