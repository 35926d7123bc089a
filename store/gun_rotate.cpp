/*
 * Scales each frame's turn by its duration, so the speed holds at any frame rate.
 */
#include "store/gun_rotate.h"

#include "engine/core/time.h"

namespace commando {

namespace {
constexpr float degreesPerSecond = 40;
}  // namespace

void GunRotate::update() { transform().rotate({0, engine::Time::deltaTime() * degreesPerSecond, 0}); }

}  // namespace commando
