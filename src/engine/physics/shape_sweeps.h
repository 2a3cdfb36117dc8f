// Exact sphere sweeps and distances against the collider shapes: spheres, capsules, oriented boxes.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// Where a swept sphere first touches a shape.
struct ShapeHit {
    float distance = 0.0f; // along the sweep direction, from the start
    Vector3 point{};       // the contact point on the shape's surface
    Vector3 normal{};      // the shape's outward surface normal there (unit)
};

struct OrientedBox {
    Vector3 center{};
    Quaternion rotation{};
    Vector3 half_extents{}; // along the box's own axes, each >= 0
};

// Every sweep moves a sphere of `radius` (0 for a ray) from `origin` along the unit vector
// `direction` for at most `max_distance`, and reports the first contact with the solid shape.
// The start is expected outside the shape (callers pass over shapes that overlap it); a sphere
// that starts touching meets the shape at distance 0 only when it moves into it.
std::optional<ShapeHit> sweep_against_sphere(Vector3 origin, Vector3 direction, float radius,
                                             float max_distance, Vector3 center, float sphere_radius);
// A capsule is the set of points within `capsule_radius` of the segment a–b.
std::optional<ShapeHit> sweep_against_capsule(Vector3 origin, Vector3 direction, float radius,
                                              float max_distance, Vector3 a, Vector3 b, float capsule_radius);
std::optional<ShapeHit> sweep_against_box(Vector3 origin, Vector3 direction, float radius, float max_distance,
                                          const OrientedBox& box);
// The same, given the box's inverse rotation already worked out.
std::optional<ShapeHit> sweep_against_box(Vector3 origin, Vector3 direction, float radius, float max_distance,
                                          const OrientedBox& box, Quaternion inverse_rotation);

// Signed distance from `p` to the surface: negative inside, zero on it, positive outside.
float signed_distance_to_sphere(Vector3 p, Vector3 center, float sphere_radius);
float signed_distance_to_capsule(Vector3 p, Vector3 a, Vector3 b, float capsule_radius);
float signed_distance_to_box(Vector3 p, const OrientedBox& box);
float signed_distance_to_box(Vector3 p, const OrientedBox& box, Quaternion inverse_rotation);

// The eight corners of the box, appended to `out`.
void append_corners(const OrientedBox& box, std::vector<Vector3>& out);

// The point of the segment a–b nearest to `p`.
Vector3 closest_point_on_segment(Vector3 p, Vector3 a, Vector3 b);

} // namespace engine
