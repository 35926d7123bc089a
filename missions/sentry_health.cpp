#include "missions/sentry_health.h"

#include <algorithm>
#include <limits>

namespace commando {

void EnemyHealth::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, Health);
    COMMANDO_FIELD(fields, anim);
    fields.addOperation<int>("GetDamage", [this](int v) { GetDamage(v); });
}

void EnemyHealth::onCreated() {
    answer("GetDamage", [this](const engine::Value& damage) { GetDamage(damage.asInt()); });
}

void EnemyHealth::GetDamage(int damage) {
    // Saturates instead of wrapping round past the ends of a 32-bit integer.
    const long long left = static_cast<long long>(Health) - damage;
    Health = static_cast<int>(std::clamp<long long>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace commando
