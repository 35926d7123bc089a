/*
 * Checks a cache that copies a template ahead of time and lends the copies out in turn. The
 * fixture fills a cache of three under pool; handOut() then takes a copy from next(), activates it
 * and returns its name. A copy's active state tells whether it is free, so deactivating one gives
 * it back. The tests compare the sequence of names and the logged lines.
 */
#include "kit/object_cache/object_cache.h"

#include "tests/support/app_fixture.h"

using engine::GameObject;
using kit::ObjectCache;

namespace {

// Counts the copies whose components were created.
int createdCopies = 0;
class CountsCreation : public engine::Component {
    ENGINE_COMPONENT(CountsCreation)
public:
    void onCreated() override { ++createdCopies; }
};

class ObjectCacheTest : public AppTest {
protected:
    ObjectCacheTest() {
        // The counter is global and outlives a fixture, so it restarts before this test's copies
        // are made.
        createdCopies = 0;
        // This function sets up a copy. Its tag can be read while the copy is still inactive,
        // whereas onCreated waits until the copy is activated.
        cache.objectTemplate = {"Ball", [](GameObject& o) {
                                    o.setTag("Projectile");
                                    o.addComponent<CountsCreation>();
                                }};
        cache.cacheSize = 3;
        cache.initialize(pool);
    }
    std::string handOut() {
        GameObject* copy = cache.next();
        if (!copy) return "none";
        // Activation marks the copy as busy; without it the cache would still count it as free.
        copy->setActive(true);
        return copy->name();
    }
    GameObject& pool = make("pool");
    ObjectCache cache;
};

TEST_F(ObjectCacheTest, CopiesAreMadeUpFrontInactiveUnderTheHolderAndNamedByIndex) {
    ASSERT_EQ(pool.childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pool.child(i)->name(), "Ball " + std::to_string(i));
        EXPECT_FALSE(pool.child(i)->activeSelf());
        EXPECT_EQ(pool.child(i)->tag(), "Projectile");
    }
    // Initialising a second time adds no further copies to the holder.
    cache.initialize(pool);
    EXPECT_EQ(pool.childCount(), 3);
    EXPECT_EQ(createdCopies, 0);  // nothing of a copy runs before it is handed out
    handOut();
    EXPECT_EQ(createdCopies, 1);
}

TEST_F(ObjectCacheTest, HandsOutInRotatingOrderPreferringInactiveCopies) {
    EXPECT_EQ(handOut(), "Ball 0");
    EXPECT_EQ(handOut(), "Ball 1");
    pool.child(0)->setActive(false);  // back in the cache
    // Ball 2 is next in turn; then the search wraps round to the free Ball 0, passing the busy Ball 1.
    EXPECT_EQ(handOut(), "Ball 2");
    EXPECT_EQ(handOut(), "Ball 0");
    EXPECT_FALSE(logged("Spawn of Ball exceeds cache size of 3! Reusing already active object."));
}

TEST_F(ObjectCacheTest, AFullCacheLogsAndHandsOutTheOldestAgain) {
    EXPECT_EQ(handOut(), "Ball 0");
    EXPECT_EQ(handOut(), "Ball 1");
    EXPECT_EQ(handOut(), "Ball 2");
    // All three copies are active, so the search finds no free one and falls back to the next in
    // turn, which is the one handed out longest ago.
    EXPECT_EQ(handOut(), "Ball 0");
    EXPECT_EQ(log().count("Spawn of Ball exceeds cache size of 3! Reusing already active object."), 1);
    EXPECT_EQ(handOut(), "Ball 1");
    // The line is logged once for each request beyond the size, so a second such request brings
    // the count to 2. It is an ordinary line and not an error, as the next check shows.
    EXPECT_EQ(log().count("Spawn of Ball exceeds cache size of 3! Reusing already active object."), 2);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(ObjectCacheTest, DestroyedCopiesAreSkipped) {
    // The cache keeps its place in the rotation for a destroyed copy and must pass over it, at the
    // first request and again when the turn wraps round.
    engine::destroy(*pool.child(0));
    runFrames(1);
    EXPECT_EQ(handOut(), "Ball 1");
    EXPECT_EQ(handOut(), "Ball 2");
    EXPECT_EQ(handOut(), "Ball 1");  // full: the oldest live copy
}

TEST(ObjectCacheEdges, NoTemplateOrNoSizeMakesNoCopiesAndHandsOutNothing) {
    // Builds its own app because the fixture's constructor would already have put three copies
    // under the pool.
    engine::App app;
    app.scenes().add("test", 0, [](engine::Scene&) {});
    app.scenes().openNow("test");
    GameObject& pool = app.world().createObject("pool");
    // This cache has no template and so no template name, which is why its log line names the
    // holder instead.
    ObjectCache empty;
    empty.initialize(pool);
    ObjectCache zero;
    zero.objectTemplate = {"Ball", [](GameObject&) {}};
    zero.cacheSize = 0;
    zero.initialize(pool);
    EXPECT_EQ(pool.childCount(), 0);
    // With nothing to lend, next() gives null, so a caller has to check the result as handOut()
    // does.
    EXPECT_EQ(zero.next(), nullptr);
    EXPECT_TRUE(app.log().contains("Object cache on pool has no template to copy"));
    EXPECT_TRUE(app.log().contains("Object cache of Ball has size 0; it makes no copies"));
    EXPECT_TRUE(app.log().contains("Object cache of Ball has no copies to hand out"));
}

}  // namespace
