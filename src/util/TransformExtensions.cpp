// TransformExtensions: listing direct children and flattening a world position.
#include "util/TransformExtensions.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

std::vector<engine::Transform*> TransformExtensions::QX_GetFirstLevelChildren(engine::Transform& parent,
                                                                              bool includeInactive) {
    // The children of a walk over the parent's subtree that skips inactive objects: an object under
    // an inactive one is inactive too.
    std::vector<engine::Transform*> out;
    if (!includeInactive && !parent.object().active_in_hierarchy())
        return out;
    for (engine::Transform* child : parent.children()) {
        if (includeInactive || child->object().active_self())
            out.push_back(child);
    }
    return out;
}

engine::Vector3 TransformExtensions::positionNoY(const engine::Transform& transform) {
    const engine::Vector3 position = transform.position();
    return {position.x, 0.0f, position.z};
}
