#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"

namespace kit {

// Brings enemies in, in waves: from its start, every interval seconds of game time a wave of waveSize
// copies, each of its next template at its next point, up to count copies in all. A spawn point inside
// a solid or under the ground is an error line at start and is passed over. It reads its mission number from the stored "LevelNumber"
// at start; in mission 3 and 4 each spawn is announced with "showAlertMessage" to the object tagged
// "resistingEnemies" or "helicopterRescue".
class EnemySpawner : public engine::Component {
    ENGINE_COMPONENT(EnemySpawner)
public:
    std::vector<engine::Template> templates;  // taken in turn
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;  // taken in turn
    float interval = 5;
    int count = 5;
    int waveSize = 1;  // copies per wave
    bool alertSpawned = true;  // spawned enemies give chase at once
    int LevelNumber = 0;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void onEnabled() override;

    // Spawns n copies now, whatever the count; returns how many came.
    int spawn(int n = 1);
    int spawned() const { return spawned_; }
    int waves() const { return waves_; }
    // No more timed spawns, also when the object becomes active again (the mission is over).
    void stop();
    bool stopped() const { return stopped_; }

private:
    void timedSpawn();
    bool spawnOne();
    engine::GameObject* nextPoint();
    void announce();

    int spawned_ = 0;
    int waves_ = 0;
    int nextPoint_ = 0;
    std::vector<bool> badPoints_;  // spawn points found unfit at start
    bool started_ = false;
    bool stopped_ = false;
};

}  // namespace kit
