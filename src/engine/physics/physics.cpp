// The physics world: queries over the scene's colliders, and the fixed step of its bodies.
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Shapes closer than this to a cast's start, or to an overlap query's sphere, only touch it: float
// rounding must not decide whether a ball standing against a wall overlaps it.
constexpr float kTouchingTolerance = 1e-5f;

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::vector<Collider*> colliders_in(LayerMask mask) {
    std::vector<Collider*> out;
    if (!World::exists())
        return out;
    for (Collider* c : world().scene().find_all<Collider>())
        if (mask.contains(c->layer()))
            out.push_back(c);
    return out;
}

} // namespace

void Physics::step(float dt) {
    if (dt <= 0.0f || !World::exists())
        return;
    for (Rigidbody* body : world().scene().find_all<Rigidbody>())
        body->simulate(settings_, dt);
}

std::optional<CastHit> Physics::sphere_cast(Vector3 origin, float radius, Vector3 direction,
                                            float max_distance, LayerMask mask) const {
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::zero() || !finite(origin) || !finite(unit) || std::isnan(max_distance) ||
        max_distance < 0.0f || std::isnan(radius))
        return std::nullopt;
    radius = std::max(radius, 0.0f);

    std::optional<CastHit> best;
    for (Collider* c : colliders_in(mask)) {
        if (c->signed_distance(origin) < radius - kTouchingTolerance)
            continue; // overlapping at the start
        const auto hit = c->sweep(origin, unit, radius, best ? best->distance : max_distance);
        if (hit && (!best || hit->distance < best->distance))
            best = CastHit{hit->point, hit->normal, hit->distance, Ref<Collider>(c)};
    }
    return best;
}

std::optional<CastHit> Physics::raycast(Vector3 origin, Vector3 direction, float max_distance,
                                        LayerMask mask) const {
    return sphere_cast(origin, 0.0f, direction, max_distance, mask);
}

std::vector<Collider*> Physics::overlap_sphere(Vector3 center, float radius, LayerMask mask) const {
    std::vector<Collider*> out;
    if (!finite(center) || std::isnan(radius))
        return out;
    for (Collider* c : colliders_in(mask))
        if (c->signed_distance(center) < radius - kTouchingTolerance)
            out.push_back(c);
    return out;
}

} // namespace engine
