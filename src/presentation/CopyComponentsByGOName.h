// CopyComponentsByGOName: copies colliders, rigid bodies and hinge joints from one object tree to another,
// matching objects by name.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Rigidbody;
class Transform;
} // namespace engine

// An authoring command: give a freshly built model the physics of an older one. Names match
// exactly; every target object with a source object's name gets the copies. Components are always
// added, never reused, so running twice doubles them. Per source object the kinds go in this
// order: box collider (size, centre), capsule collider (radius, centre, height, axis), rigid body
// (the kinematic flag only), hinge joint (axis, limits and whether they are used; the connected
// anchor configures itself). A copied joint is connected to the rigid body of the first target
// object named like the source joint's connected body, as the target tree stands at that moment:
// bodies copied earlier in the same run count. Logs "Copy done!" at the end.
class CopyComponentsByGOName : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> fromGO;
    engine::Ref<engine::Transform> toGO;
    // The two trees' active objects, root first, depth first in sibling order; rebuilt by each run.
    std::vector<engine::Ref<engine::Transform>> allFromTr;
    std::vector<engine::Ref<engine::Transform>> allToTr;
    bool copyBoxColl = false;
    bool copyCapsuleColl = false;
    bool copyRigidbody = false;
    bool copyHingeJoint = false;

    void CopyComponents();

    // The rigid body of the first object of `allToTr` named `name` (none when it has none). When no
    // object has the name, logs the error "FindByName: Rigidbody <name> not found" and gives none.
    engine::Rigidbody* FindByName(std::string_view name) const;
};
