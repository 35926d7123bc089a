/*
 * Builds one scene that mixes well placed and badly placed enemies, patrol routes and spawn
 * points, and compares the fault lines kit::enemyPlacementFaults() gives for it with an exact
 * list. The scene then runs for two frames, and the engine's error lines must be that same list.
 * Last, some enemies are alerted and more are spawned, to show what a fault leads to: a misplaced
 * enemy keeps to its post and a bad spawn point is passed over. The direct call comes before the
 * first frame, so it sees the scene just as it was built.
 */
#include "kit/shooter/placement_check.h"

#include <string>
#include <vector>

#include "kit/shooter/enemy_spawner.h"
#include "kit/shooter/patrol_route.h"
#include "tests/kit/shooter/shooter_fixture.h"

namespace {

class PlacementCheckTest : public ShooterTest {
protected:
    kit::PatrolRoute& route(const std::string& name, std::vector<engine::Vector3> points) {
        // Nothing here hands the points over: the route takes them from its child objects in the
        // order they were made, which is why a fault at points[1] names Point 1.
        engine::GameObject& o = make(name);
        for (std::size_t i = 0; i < points.size(); ++i)
            make("Point " + std::to_string(i), &o).transform().setPosition(points[i]);
        return o.addComponent<kit::PatrolRoute>();
    }
};

// Each fault is one error line naming the object, the component and the field; the check of a
// scene (`scene check`) and the start of play give the same lines.
TEST_F(PlacementCheckTest, PostsRoutesAndSpawnPointsWhereNoOneCanStandAreErrorLines) {
    ground();
    // The hut spans x 17 to 23 and z -3 to 3, so the route point (20, 0, 1) and the spawn point
    // (21, 0, 1) both lie in it.
    engine::GameObject& hut = wall({20, 1.5f, 0}, {6, 3, 6});
    hut.setName("Hut");
    player({0, 1, -100});
    kit::EnemyCharacter& inWall = enemy({20, 0, 0});
    inWall.gameObject().setName("In The Hut");
    kit::EnemyCharacter& underground = enemy({0, -3, 30});
    underground.gameObject().setName("Underground");
    // Boxed in by four walls close round it.
    for (engine::Vector3 at : {engine::Vector3{-40, 1.5f, 1}, {-40, 1.5f, -1}}) wall(at, {2.4f, 3, 0.2f});
    // The inner faces stand 0.9 m from the enemy (1 m less half the 0.2 m thickness), within the
    // 1.5 m of the expected line, and the 2.4 m lengths close the corners.
    for (engine::Vector3 at : {engine::Vector3{-41, 1.5f, 0}, {-39, 1.5f, 0}}) wall(at, {0.2f, 3, 2.4f});
    kit::EnemyCharacter& boxed = enemy({-40, 0, 0});
    boxed.gameObject().setName("Boxed In");
    kit::EnemyCharacter& fine = enemy({0, 0, 10});
    fine.gameObject().setName("Fine");

    kit::EnemyCharacter& walker = enemy({0, 0, 50});
    walker.gameObject().setName("Walker");
    // The walkers' own posts are good; it is the route alone that makes each of them misplaced,
    // and the fault line names the route.
    walker.route = route("Short Route", {{0, 0, 50}});
    kit::EnemyCharacter& walker2 = enemy({10, 0, 50});
    walker2.gameObject().setName("Walker 2");
    walker2.route = route("Through The Hut", {{10, 0, 50}, {20, 0, 1}});
    kit::PatrolRoute& good = route("Good Route", {{0, 0, 60}, {5, 0, 60}});
    (void)good;

    engine::GameObject& spawnerObject = make("Spawner");
    auto& spawner = spawnerObject.addComponent<kit::EnemySpawner>();
    spawner.templates = {enemyTemplate};
    engine::GameObject& open = make("Open Point");
    open.transform().setPosition({0, 0, 80});
    engine::GameObject& inside = make("Inside Point");
    inside.transform().setPosition({21, 0, 1});
    spawner.spawnPoints = {open, inside};
    spawner.interval = 0;

    // Order counts in this comparison: faults of routes come first, then those of enemies, then
    // those of spawners.
    const std::vector<std::string> expected = {
        "test: Short Route: PatrolRoute.points: 1 point; a route needs two or more",
        "test: Through The Hut: PatrolRoute.points[1]: Point 1 (20, 0, 1) is inside Hut",
        "test: In The Hut: EnemyCharacter.post: inside Hut",
        "test: Underground: EnemyCharacter.post: under the ground (below ground)",
        "test: Boxed In: EnemyCharacter.post: no line of sight anywhere, a solid within 1.5 m all round",
        "test: Spawner: EnemySpawner.spawnPoints[1]: Inside Point (21, 0, 1) is inside Hut",
    };
    EXPECT_EQ(kit::enemyPlacementFaults(), expected);

    // At play: the same lines once each, and the misplaced stand at their posts whatever happens.
    runFrames(2);
    std::vector<std::string> errors = errorLines();
    // At play only the content has to match, not the order. Sorting keeps duplicates, so a line
    // reported twice would still fail.
    std::sort(errors.begin(), errors.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(errors, sorted);
    for (kit::EnemyCharacter* e : {&inWall, &underground, &boxed, &walker, &walker2}) EXPECT_TRUE(e->misplaced()) << e->name();
    EXPECT_FALSE(fine.misplaced());
    for (kit::EnemyCharacter* e : {&walker, &walker2, &fine}) e->alert();
    runSeconds(3);
    EXPECT_EQ(walker.transform().position(), walker.post());
    EXPECT_EQ(walker2.transform().position(), walker2.post());
    EXPECT_NE(fine.transform().position(), fine.post()) << "the one placed well gives chase";
    // The spawner passes over the point inside the hut.
    EXPECT_EQ(spawner.spawn(2), 2);
    // The hand-placed enemy in the hut stands at (20, 0, 0), not at the spawn point, so it does
    // not trip this search over every enemy.
    for (kit::EnemyCharacter* e : engine::World::current().findObjectsOfType<kit::EnemyCharacter>())
        EXPECT_NE(e->transform().position(), inside.transform().position());
}

}  // namespace
