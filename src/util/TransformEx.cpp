// TransformEx: the two ways of destroying a transform's children.
#include "util/TransformEx.h"

#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "util/TransformExtensions.h"

engine::Transform& TransformEx::QX_DestroyAllChildren(engine::Transform& transform) {
    for (engine::Transform* child : transform.children())
        child->object().scene().destroy(child->object());
    return transform;
}

engine::Transform& TransformEx::QX_DestroyImmediateAllChildren(engine::Transform& transform) {
    // The list is taken first: each destruction changes the children being walked.
    for (engine::Transform* child : TransformExtensions::QX_GetFirstLevelChildren(transform, true))
        child->object().scene().destroy_immediate(child->object());
    return transform;
}
