/*
 * Gives the class-wide run counters their storage and starting values, and registers all six as
 * class state.
 */
#include "progress/run_counters.h"

#include "engine/core/class_state.h"

namespace commando {

bool RunCounters::IsHeadshot = false;
int RunCounters::deathCount = 0;
int RunCounters::totalEnemy = 0;
int RunCounters::headSots = 0;
engine::Ref<engine::Text> RunCounters::_enemyCountTxt;
bool RunCounters::iskip = false;

namespace {
// Statics in one source file are initialised from top to bottom, so this must stay below the
// definitions it registers.
const bool runCountersStateRegistered = engine::registerClassState(RunCounters::IsHeadshot, RunCounters::deathCount,
                                                   RunCounters::totalEnemy, RunCounters::headSots,
                                                   RunCounters::_enemyCountTxt, RunCounters::iskip);
}  // namespace

}  // namespace commando
