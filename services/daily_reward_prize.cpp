/*
 * Hands the three parts of a reward to the field list.
 */
#include "services/daily_reward_prize.h"

namespace commando {

void Reward::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, unit);
    COMMANDO_FIELD(fields, reward);
    COMMANDO_FIELD(fields, sprite);
}

}  // namespace commando
