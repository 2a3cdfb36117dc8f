// Tweens.
#include "engine/anim/tweens.h"

namespace engine {

void Tweens::advance(float, float) {}

}  // namespace engine
