// Light direction and lookup.
#include "engine/render/light.h"

#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine {

// Takes the light's direction from its transform and looks up the scene's main light, giving
// nullptr without a world.
Vector3 Light::direction() const {
    return transform().forward().normalized();
}

Light* main_light() {
    return World::exists() ? scene().find_first<Light>() : nullptr;
}

} // namespace engine
