// What the bot buys in the gun store with the coins it has, and which gun it carries.
#include <gtest/gtest.h>

#include "app/autoplay/store_phase.h"

namespace {

using commando::autoplay::StorePhase;

// The store's items as the bot sees them: MP5 owned, SHOTGUN 500, M4 1000, SNIPER 1500, GRENADE 100,
// FIRST AID 150 (props are always for sale).
std::vector<StorePhase::Item> items(bool shotgunOwned, bool m4Owned) {
    return {
        {"MP5", false, 0, false},
        {"SHOTGUN", !shotgunOwned, 500, false},
        {"M4", !m4Owned, 1000, false},
        {"SNIPER", true, 1500, false},
        {"GRENADE", true, 100, true},
        {"FIRST AID", true, 150, true},
    };
}

TEST(AutoplayStorePlanTest, TheBestGunTheCoinsAllowThenAKitThenGrenades) {
    struct Case {
        const char* what;
        bool shotgunOwned, m4Owned;
        int coins;
        std::vector<int> buy;
        int carry;
    };
    const Case cases[] = {
        {"too poor for anything", false, false, 90, {}, 0},
        {"a kit only", false, false, 160, {5}, 0},
        {"a kit and grenades", false, false, 260, {5, 4}, 0},
        {"the shotgun, nothing left", false, false, 500, {1}, 1},
        {"the M4 rather than the shotgun", false, false, 1249, {2, 5}, 2},
        {"the best owned is carried", true, true, 0, {}, 2},
        {"no step down to a worse gun", false, true, 600, {5, 4}, 2},
        {"the sniper over an owned M4", true, true, 1800, {3, 5, 4}, 3},
    };
    for (const Case& c : cases) {
        const StorePhase::Plan plan = StorePhase::plan(items(c.shotgunOwned, c.m4Owned), c.coins);
        EXPECT_EQ(plan.buy, c.buy) << c.what;
        EXPECT_EQ(plan.carry, c.carry) << c.what;
    }
}

TEST(AutoplayStorePlanTest, AGunOfShortRangeIsNotBoughtTheCoinsWaitForARifle) {
    // The range bars as the store shows them: MP5 owned 0.4, SHOTGUN 0.27, M4 0.7, SNIPER 1.
    std::vector<StorePhase::Item> shown = items(false, false);
    const float ranges[] = {0.4f, 0.27f, 0.7f, 1.0f, -1, -1};
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i].range = ranges[i];
    const StorePhase::Plan poor = StorePhase::plan(shown, 500);
    EXPECT_EQ(poor.buy, (std::vector<int>{5, 4}));
    EXPECT_EQ(poor.carry, 0);
    const StorePhase::Plan rifle = StorePhase::plan(shown, 1000);
    EXPECT_EQ(rifle.buy, (std::vector<int>{2}));
    EXPECT_EQ(rifle.carry, 2);
}

}  // namespace
