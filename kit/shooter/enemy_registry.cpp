/*
 * Holds references to enemies as they join and leave, and answers counts and lists from those that
 * still exist and are not dead. A death leaves the roll, is counted and is then announced, in that
 * order.
 */
#include "kit/shooter/enemy_registry.h"

#include <algorithm>

#include "engine/text/format.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/shooter_events.h"

namespace kit {

void EnemyRegistry::listFields(engine::FieldList& fields) {
    fields.addReadOnly("characterCount", [this] { return engine::decimal(characterCount()); });
    fields.addReadOnly("deaths", [this] { return engine::decimal(deaths_); });
}

void EnemyRegistry::add(EnemyCharacter& enemy) {
    // Joining twice keeps one entry, so an enemy is neither counted nor alerted twice.
    for (auto& r : characters_)
        if (r.get() == &enemy) return;
    characters_.emplace_back(enemy);
}

void EnemyRegistry::remove(EnemyCharacter& enemy) {
    // Empty references are swept out along with the enemy.
    std::erase_if(characters_, [&](const engine::Ref<EnemyCharacter>& r) { return !r || r.get() == &enemy; });
}

void EnemyRegistry::died(EnemyCharacter& enemy) {
    remove(enemy);
    deaths_ = deaths_ < 2147483647 ? deaths_ + 1 : deaths_;
    ShooterEvents::current().enemyDied(enemy);
}

void EnemyRegistry::shotHeard(engine::Vector3 place) {
    // Walks a separate list, so an enemy joining or leaving from hearShot cannot upset the loop.
    for (EnemyCharacter* enemy : characters()) enemy->hearShot(place);
}

int EnemyRegistry::characterCount() const {
    int count = 0;
    for (auto& r : characters_)
        if (r && !r->dead()) ++count;
    return count;
}

std::vector<EnemyCharacter*> EnemyRegistry::characters() const {
    std::vector<EnemyCharacter*> alive;
    for (auto& r : characters_)
        if (EnemyCharacter* e = r.get(); e && !e->dead()) alive.push_back(e);
    return alive;
}

}  // namespace kit
