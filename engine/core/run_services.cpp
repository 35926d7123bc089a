/*
 * Keeps a non-owning pointer to the installed registry, which must be replaced or nulled before
 * that registry is freed.
 */
#include "engine/core/run_services.h"

#include "engine/core/current_run.h"

namespace engine {

namespace {
RunServices* currentServices = nullptr;
}  // namespace

RunServices& RunServices::current() { return currentOf(currentServices, "RunServices::current()"); }
void RunServices::setCurrent(RunServices* services) { currentServices = services; }

}  // namespace engine
