// The physics world: queries over the scene's colliders, and the fixed step of its bodies.
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/collider_index.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Screens query arguments before they reach the scene's collider index, and passes the fixed step
// on to each body. Both kinds of cast share one path: a raycast is a sphere cast of zero radius,
// and the index's hit is repacked as a CastHit. With no world or no index, queries come back
// empty.
bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The colliders of the current world's scene, or null when none takes part.
ColliderIndex* current_index() {
    return World::exists() ? ColliderIndex::find(world().scene()) : nullptr;
}

} // namespace

void Physics::step(float dt) {
    // Ground contact divides by `dt`, so a zero step must not reach the bodies.
    if (dt <= 0.0f || !World::exists())
        return;
    for (Rigidbody* body : world().scene().find_all<Rigidbody>())
        body->simulate(settings_, dt);
}

std::optional<CastHit> Physics::sphere_cast(Vector3 origin, float radius, Vector3 direction,
                                            float max_distance, LayerMask mask) const {
    // The index takes a unit vector, so (0, 0, 5) and (0, 0, 1) cast alike and `max_distance`
    // stays a world length.
    const Vector3 unit = direction.normalized();
    // An infinite `max_distance` is valid (`unlimited`), so it is tested only for NaN and sign.
    if (unit == Vector3::zero() || !finite(origin) || !finite(unit) || std::isnan(max_distance) ||
        max_distance < 0.0f || std::isnan(radius))
        return std::nullopt;
    radius = std::max(radius, 0.0f);

    ColliderIndex* index = current_index();
    if (!index)
        return std::nullopt;
    const auto hit = index->sphere_cast(origin, radius, unit, max_distance, mask);
    if (!hit)
        return std::nullopt;
    return CastHit{hit->shape.point, hit->shape.normal, hit->shape.distance, Ref<Collider>(hit->collider)};
}

std::optional<CastHit> Physics::raycast(Vector3 origin, Vector3 direction, float max_distance,
                                        LayerMask mask) const {
    return sphere_cast(origin, 0.0f, direction, max_distance, mask);
}

std::vector<Collider*> Physics::overlap_sphere(Vector3 center, float radius, LayerMask mask) const {
    if (!finite(center) || std::isnan(radius))
        return {};
    ColliderIndex* index = current_index();
    return index ? index->overlap_sphere(center, radius, mask) : std::vector<Collider*>{};
}

} // namespace engine
