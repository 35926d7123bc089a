/*
 * Makes enemies from templates at spawn points, either by a repeating timer or on request through
 * spawn. Both ways end in spawnOne, which picks the template and place, counts the copy, alerts it
 * if asked and announces it. They share one running total, so copies requested by hand use up the
 * timed quota. The timer starts only after the spawn points have been checked, and ends when the
 * total reaches count or stop is called.
 */
#include "kit/shooter/enemy_spawner.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include <algorithm>

#include "kit/shooter/enemy_character.h"
#include "kit/shooter/placement_check.h"
#include "kit/shooter/stored_keys.h"

namespace kit {

void EnemySpawner::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, templates);
    COMMANDO_FIELD(fields, spawnPoints);
    COMMANDO_FIELD(fields, interval);
    COMMANDO_FIELD(fields, count);
    COMMANDO_FIELD(fields, waveSize);
    COMMANDO_FIELD(fields, alertSpawned);
    COMMANDO_FIELD(fields, LevelNumber);
    fields.addReadOnly("spawned", [this] { return engine::decimal(spawned_); });
    fields.addReadOnly("waves", [this] { return engine::decimal(waves_); });
    fields.addReadOnly("stopped", [this] { return std::string(stopped_ ? "true" : "false"); });
}

void EnemySpawner::onStarted() {
    // The stored number replaces whatever value the field held before the start.
    LevelNumber = engine::Prefs::getInt(kit::stored::LevelNumber);
    for (const std::string& fault : spawnPointFaults(*this, &badPoints_)) engine::logError(fault);
    // Set before the call below, since onEnabled does nothing until the start is done.
    started_ = true;
    onEnabled();
}

void EnemySpawner::onEnabled() {
    // Deactivating the object ends its timers: an enabled spawner takes up its interval again.
    if (!started_ || stopped_ || invoking() || spawned_ >= count) return;
    if (interval > 0) invoke([this] { timedSpawn(); }, interval, interval);
}

void EnemySpawner::timedSpawn() {
    // Requested spawns may have filled the quota since the last wave; the timer then ends without
    // counting a wave.
    if (spawned_ >= count) {
        cancelInvokes();
        return;
    }
    ++waves_;
    // A waveSize below 1 counts as 1. With count 5 and waveSize 2 the waves bring 2, 2 and 1. A
    // failed copy ends this wave, and the timer tries again next interval.
    for (int i = 0; i < std::max(waveSize, 1) && spawned_ < count; ++i)
        if (!spawnOne()) break;
    if (spawned_ >= count) cancelInvokes();
}

void EnemySpawner::stop() {
    stopped_ = true;
    cancelInvokes();
}

int EnemySpawner::spawn(int n) {
    int made = 0;
    for (int i = 0; i < n; ++i)
        if (spawnOne()) ++made;
    return made;
}

bool EnemySpawner::spawnOne() {
    if (templates.empty() || spawnPoints.empty()) {
        engine::logError("EnemySpawner " + name() + ": no templates or no spawn points");
        return false;
    }
    // Chosen by the number made so far, so a failed copy leaves the same template next in turn,
    // though the point has moved on.
    const auto& from = templates[static_cast<std::size_t>(spawned_) % templates.size()];
    engine::GameObject* point = nextPoint();
    engine::GameObject* copy = point ? engine::instantiate(from, point->transform().position(), point->transform().rotation())
                                     : engine::instantiate(from, transform().position(), transform().rotation());
    if (!copy) return false;
    spawned_ = spawned_ < 2147483647 ? spawned_ + 1 : spawned_;
    if (alertSpawned)
        if (EnemyCharacter* enemy = copy->getComponentInChildren<EnemyCharacter>()) enemy->alert();
    announce();
    return true;
}

engine::GameObject* EnemySpawner::nextPoint() {
    // The points in turn, passing over those found unfit at start; none fit: the spawner's own place.
    const std::size_t n = spawnPoints.size();
    // At most one full round. With three points and the second unfit, calls give points 0, 2, 0,
    // 2. A chosen point whose object is gone also yields null, and so the spawner's own place.
    for (std::size_t tried = 0; tried < n; ++tried) {
        const std::size_t i = static_cast<std::size_t>(nextPoint_) % n;
        nextPoint_ = static_cast<int>((i + 1) % n);
        if (i < badPoints_.size() && badPoints_[i]) continue;
        return spawnPoints[i].get();
    }
    return nullptr;
}

void EnemySpawner::announce() {
    const char* tag = LevelNumber == 3 ? "resistingEnemies" : LevelNumber == 4 ? "helicopterRescue" : nullptr;
    if (!tag) return;
    if (engine::GameObject* mission = engine::findWithTag(tag)) mission->sendMessage("showAlertMessage");
}

}  // namespace kit
