#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "missions/objective_guide.h"

using commando::ObjectiveGuide;
using engine::Vector2;
using engine::Vector3;

namespace {

// Where the screen marker stands for a screen point of the place, on a 1280 x 720 screen with 40
// pixels kept free at its edges: over the place while it is on screen, else at the edge on the way
// to it, pointing there (0 up, anticlockwise).
TEST(ObjectiveMarker, StandsOverThePlaceOrAtTheEdgePointingTheWay) {
    struct Case {
        const char* what;
        Vector3 screenPoint;
        Vector2 point;
        bool offScreen;
        float pointing;
    };
    const std::vector<Case> cases = {
        {"ahead", {700, 300, 20}, {700, 300}, false, 0},
        {"just inside the margin", {1240, 680, 5}, {1240, 680}, false, 0},
        {"far to the right", {2560, 360, 10}, {1240, 360}, true, -90},
        {"above the view", {640, -1000, 10}, {640, 40}, true, 0},
        {"down and left", {-2000, 1000, 10}, {40, 360 + 640.0f * 600 / 2640}, true, 103.627f},
        {"behind, on the left: the way is mirrored", {1000, 360, -5}, {40, 360}, true, 90},
        {"straight behind: down", {640, 360, -5}, {640, 680}, true, 180},
    };
    for (const Case& c : cases) {
        const ObjectiveGuide::Placement at = ObjectiveGuide::place(c.screenPoint, {1280, 720}, 40);
        EXPECT_NEAR(at.point.x, c.point.x, 0.01f) << c.what;
        EXPECT_NEAR(at.point.y, c.point.y, 0.01f) << c.what;
        EXPECT_EQ(at.offScreen, c.offScreen) << c.what;
        if (c.offScreen) {
            EXPECT_NEAR(std::fmod(at.pointing + 360, 360), std::fmod(c.pointing + 360, 360), 0.01f) << c.what;
        }
    }
}

}  // namespace
