#include "engine/physics/physics_world.h"
