// CopyComponentsByGOName: the walk over both trees and the copy of each kind.
#include "presentation/CopyComponentsByGOName.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace {

// Adds an object before going into its children, which gives the root-first order. An inactive
// object returns before the recursion, so its whole subtree is left out, including children that
// are switched on themselves.
void CollectActive(engine::Transform& t, std::vector<engine::Ref<engine::Transform>>& all) {
    if (!t.object().active_self())
        return;
    all.emplace_back(&t);
    for (engine::Transform* child : t.children())
        CollectActive(*child, all);
}

// An unset or destroyed root gives an empty list: with no source the copy loop has nothing to
// visit, and with no target no name can match.
std::vector<engine::Ref<engine::Transform>> ActiveTree(const engine::Ref<engine::Transform>& root) {
    std::vector<engine::Ref<engine::Transform>> all;
    if (engine::Transform* r = root.get())
        CollectActive(*r, all);
    return all;
}

// The live target objects named `name`, in list order.
std::vector<engine::SceneObject*> Named(const std::vector<engine::Ref<engine::Transform>>& list,
                                        const std::string& name) {
    // No match gives an empty list, so the callers' loops add nothing and, unlike in FindByName,
    // no error is logged.
    std::vector<engine::SceneObject*> found;
    for (const auto& t : list)
        if (engine::Transform* target = t.get(); target && target->object().name() == name)
            found.push_back(&target->object());
    return found;
}

} // namespace

// Searches allToTr as the last run left it. The return sits inside the loop, so the first live
// match decides, and a later namesake is not tried even if only that one has a body.
engine::Rigidbody* CopyComponentsByGOName::FindByName(std::string_view name) const {
    for (const auto& t : allToTr)
        if (engine::Transform* target = t.get(); target && target->object().name() == name)
            return target->object().find_component<engine::Rigidbody>();
    engine::log_error("FindByName: Rigidbody " + std::string(name) + " not found");
    return nullptr;
}

// Each source object is matched on its own, so repeated names multiply: two source objects called
// "Arm", each with a box collider, and two targets called "Arm" leave each target with two new
// boxes.
void CopyComponentsByGOName::CopyComponents() {
    allFromTr = ActiveTree(fromGO);
    allToTr = ActiveTree(toGO);

    // List order matters to the joints. If "Arm" is hinged to "Torso" and Torso comes first,
    // Torso's copied body is already on the target when Arm's joint looks for it.
    for (const auto& from : allFromTr) {
        engine::Transform* source = from.get();
        if (!source)
            continue;
        const std::string name = source->object().name();
        const engine::SceneObject& s = source->object();

        if (const auto* box = s.find_component<engine::BoxCollider>(); copyBoxColl && box) {
            for (engine::SceneObject* target : Named(allToTr, name)) {
                auto& copy = target->add_component<engine::BoxCollider>();
                copy.size = box->size;
                copy.center = box->center;
            }
        }
        if (const auto* capsule = s.find_component<engine::CapsuleCollider>(); copyCapsuleColl && capsule) {
            for (engine::SceneObject* target : Named(allToTr, name)) {
                auto& copy = target->add_component<engine::CapsuleCollider>();
                copy.radius = capsule->radius;
                copy.center = capsule->center;
                copy.height = capsule->height;
                copy.axis = capsule->axis;
            }
        }
        // Bodies go before joints within one object too, so a body added here can already be found
        // by the joint step below.
        if (const auto* body = s.find_component<engine::Rigidbody>(); copyRigidbody && body) {
            for (engine::SceneObject* target : Named(allToTr, name))
                target->add_component<engine::Rigidbody>().kinematic = body->kinematic;
        }
        if (const auto* joint = s.find_component<engine::HingeJoint>(); copyHingeJoint && joint) {
            for (engine::SceneObject* target : Named(allToTr, name)) {
                auto& copy = target->add_component<engine::HingeJoint>();
                // A source joint hinged to the world has no body to look for.
                if (const engine::Rigidbody* connected = joint->connected_body.get())
                    copy.connected_body = FindByName(connected->object().name());
                copy.auto_configure_connected_anchor = true;
                copy.axis = joint->axis;
                copy.use_limits = joint->use_limits;
                copy.limits = joint->limits;
            }
        }
    }
    // Logged even when a root was missing or no name matched, so it marks the end of the run, not
    // that anything was copied.
    engine::log_info("Copy done!");
}
