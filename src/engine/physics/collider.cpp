// Collider: what every shape shares, and its place in the scene's collider index.
#include "engine/physics/collider.h"

#include "engine/physics/collider_index.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Ties a collider to its scene's index and answers shape questions from world_shape(). Enabling
// joins the index and starts watching the transform, and leave_index() undoes both. In between,
// pose and setting changes only mark the slot, and measuring waits for the next query.
Collider::~Collider() {
    // Destruction normally passes through on_disable; this covers a collider freed without it.
    leave_index();
}

int Collider::layer() const {
    return object().layer();
}

Aabb Collider::world_bounds() const {
    std::vector<Vector3> points;
    hull_points(points);
    if (points.empty())
        return Aabb::around(transform().position());
    // Starting from a real point matters: a default box would pull the world origin into the
    // bounds.
    Aabb box = Aabb::around(points.front());
    for (const Vector3& p : points)
        box.include(p);
    return box;
}

Rigidbody* Collider::attached_body() const {
    return object().find_component_in_parents<Rigidbody>();
}

std::optional<ShapeHit> Collider::sweep(Vector3 origin, Vector3 direction, float radius,
                                        float max_distance) const {
    return sweep_against(world_shape(), origin, direction, radius, max_distance);
}

float Collider::signed_distance(Vector3 point) const {
    return signed_distance_to(world_shape(), point);
}

void Collider::hull_points(std::vector<Vector3>& out) const {
    append_hull_points(world_shape(), out);
}

void Collider::shape_changed() {
    // Outside the index there is nothing to mark, since add() marks the collider on joining.
    if (index_)
        index_->mark_moved(slot_);
}

void Collider::on_enable() {
    // Joining twice would leave two entries, with slot_ naming only the later one.
    if (index_)
        return;
    ColliderIndex::of(scene()).add(*this);
    transform().add_watcher(*this);
}

void Collider::on_disable() {
    leave_index();
}

void Collider::world_pose_changed() {
    if (index_)
        index_->mark_moved(slot_);
}

void Collider::leave_index() {
    if (!index_)
        return;
    transform().remove_watcher(*this);
    ColliderIndex::remove(*this); // clears index_
}

} // namespace engine
