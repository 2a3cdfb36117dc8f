// TransformExtensions: a transform's direct children as a list, and its position on the ground plane.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class TransformExtensions {
public:
    // The direct children in sibling order; without `includeInactive`, inactive children are left
    // out, and an inactive parent (or one under an inactive ancestor) gives none.
    static std::vector<engine::Transform*> QX_GetFirstLevelChildren(engine::Transform& parent,
                                                                    bool includeInactive);
    // The world position with y set to 0.
    static engine::Vector3 positionNoY(const engine::Transform& transform);
};
