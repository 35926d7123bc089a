#include "services/daily_reward_prize.h"

namespace commando {

void Reward::listFields(engine::FieldList& fields) {
    fields.add("unit", unit);
    fields.add("reward", reward);
    fields.add("sprite", sprite);
}

}  // namespace commando
