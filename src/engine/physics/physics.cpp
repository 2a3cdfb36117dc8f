// The physics world.
#include "engine/physics/physics.h"

namespace engine {

void Physics::step(float) {}

}  // namespace engine
