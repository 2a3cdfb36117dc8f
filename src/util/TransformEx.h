// TransformEx: destroying every child of a transform, at the end of the frame or at once.
#pragma once

namespace engine {
class Transform;
}

class TransformEx {
public:
    // Asks for each direct child's destruction, which takes effect at the end of the frame: until
    // then the children stay in place and enumerable. Returns `transform` for chaining.
    static engine::Transform& QX_DestroyAllChildren(engine::Transform& transform);
    // Destroys each direct child (inactive ones too) before returning: the transform then has none.
    // Not for use while the same subtree is being walked.
    static engine::Transform& QX_DestroyImmediateAllChildren(engine::Transform& transform);
};
