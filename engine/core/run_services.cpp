#include "engine/core/run_services.h"

namespace engine {

namespace {
RunServices* currentServices = nullptr;
}  // namespace

RunServices& RunServices::current() { return *currentServices; }
void RunServices::setCurrent(RunServices* services) { currentServices = services; }

}  // namespace engine
