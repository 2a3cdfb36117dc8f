// ComponentDestroyerScript: strips every collider from an object tree, as an authoring command.
#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

class ComponentDestroyerScript : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> myObject;
    // The colliders the last run found (they read as none once destroyed).
    std::vector<engine::Ref<engine::Collider>> childColliders;

    // Every collider on `myObject` and its active descendants is destroyed: queries and bodies
    // stop seeing it at once, and it leaves the scene at the end of the frame.
    void DestroyColliders();
};
