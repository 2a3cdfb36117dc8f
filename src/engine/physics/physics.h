// The physics world: collider queries and rigid bodies on the fixed step.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/physics/cast_hit.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_settings.h"

namespace engine {

class Collider;

// Queries look at the current world's scene: every collider that is enabled, on an active object,
// not destroyed, and on a layer in the mask. They walk the scene's collider index, which visits
// only what lies along the way, and answer as if every collider were tried in creation order with
// a hit replacing the best one only when strictly nearer: equal distances go to the older
// collider, and results repeat from run to run.
class Physics {
public:
    static constexpr float unlimited = std::numeric_limits<float>::infinity();

    // One fixed step of `dt` seconds for every rigid body.
    void step(float dt);

    PhysicsSettings& settings() { return settings_; }
    const PhysicsSettings& settings() const { return settings_; }

    // The first collider met by a sphere of `radius` moved from `origin` along `direction` (any
    // length but zero) for at most `max_distance`. Colliders that the sphere already overlaps at
    // its start are passed over, so a cast may start inside its caster's own collider. A zero
    // radius casts a ray. Nothing for a zero direction or a negative distance.
    std::optional<CastHit> sphere_cast(Vector3 origin, float radius, Vector3 direction, float max_distance,
                                       LayerMask mask) const;
    // The first collider met by a ray; colliders that contain the origin are passed over.
    std::optional<CastHit> raycast(Vector3 origin, Vector3 direction, float max_distance,
                                   LayerMask mask) const;
    std::optional<CastHit> raycast(const Ray& ray, float max_distance, LayerMask mask) const {
        return raycast(ray.origin, ray.direction, max_distance, mask);
    }
    // Every collider that overlaps the sphere (touching is not overlapping), in creation order.
    // The pointers are valid for the length of the caller's step.
    std::vector<Collider*> overlap_sphere(Vector3 center, float radius, LayerMask mask) const;

private:
    PhysicsSettings settings_;
};

} // namespace engine
