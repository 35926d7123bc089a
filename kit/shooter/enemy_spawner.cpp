#include "kit/shooter/enemy_spawner.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/stored_keys.h"

namespace kit {

void EnemySpawner::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, templates);
    COMMANDO_FIELD(fields, spawnPoints);
    COMMANDO_FIELD(fields, interval);
    COMMANDO_FIELD(fields, count);
    COMMANDO_FIELD(fields, alertSpawned);
    COMMANDO_FIELD(fields, LevelNumber);
    fields.addReadOnly("spawned", [this] { return engine::decimal(spawned_); });
    fields.addReadOnly("stopped", [this] { return std::string(stopped_ ? "true" : "false"); });
}

void EnemySpawner::onStarted() {
    LevelNumber = engine::Prefs::getInt(kit::stored::LevelNumber);
    started_ = true;
    onEnabled();
}

void EnemySpawner::onEnabled() {
    // Deactivating the object ends its timers: an enabled spawner takes up its interval again.
    if (!started_ || stopped_ || invoking() || spawned_ >= count) return;
    if (interval > 0) invoke([this] { timedSpawn(); }, interval, interval);
}

void EnemySpawner::timedSpawn() {
    if (spawned_ >= count) {
        cancelInvokes();
        return;
    }
    spawnOne();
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
    const auto& from = templates[static_cast<std::size_t>(spawned_) % templates.size()];
    engine::GameObject* point = spawnPoints[static_cast<std::size_t>(spawned_) % spawnPoints.size()].get();
    engine::GameObject* copy = point ? engine::instantiate(from, point->transform().position(), point->transform().rotation())
                                     : engine::instantiate(from, transform().position(), transform().rotation());
    if (!copy) return false;
    spawned_ = spawned_ < 2147483647 ? spawned_ + 1 : spawned_;
    if (alertSpawned)
        if (EnemyCharacter* enemy = copy->getComponentInChildren<EnemyCharacter>()) enemy->alert();
    announce();
    return true;
}

void EnemySpawner::announce() {
    const char* tag = LevelNumber == 3 ? "resistingEnemies" : LevelNumber == 4 ? "helicopterRescue" : nullptr;
    if (!tag) return;
    if (engine::GameObject* mission = engine::findWithTag(tag)) mission->sendMessage("showAlertMessage");
}

}  // namespace kit
