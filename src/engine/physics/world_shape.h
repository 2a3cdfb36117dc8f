// WorldShape: a collider's shape placed in the world (sphere, capsule or turned box), measured once
// and then swept against as often as needed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/shape_sweeps.h"

namespace engine {

struct WorldShape {
    enum class Kind : uint8_t { sphere, capsule, box };

    Kind kind = Kind::sphere;
    Vector3 a{};         // the sphere's or box's centre; the capsule's first end
    Vector3 b{};         // the capsule's second end; the box's half extents
    float radius = 0.0f; // sphere and capsule
    Quaternion rotation{};
    Quaternion inverse{}; // rotation.inverse(), kept so a sweep does not turn it again

    static WorldShape sphere(Vector3 center, float radius);
    static WorldShape capsule(Vector3 end_a, Vector3 end_b, float radius);
    static WorldShape box(const OrientedBox& box);
};

// The same sweeps and distances as shape_sweeps.h gives for the shape's kind.
std::optional<ShapeHit> sweep_against(const WorldShape& shape, Vector3 origin, Vector3 direction,
                                      float radius, float max_distance);
float signed_distance_to(const WorldShape& shape, Vector3 point);
// World points whose spread bounds the shape, its lowest point among them; appended to `out`.
void append_hull_points(const WorldShape& shape, std::vector<Vector3>& out);

} // namespace engine
