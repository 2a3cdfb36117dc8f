// WorldShape: the shape kinds' sweeps, distances and hull points.
#include "engine/physics/world_shape.h"

namespace engine {

WorldShape WorldShape::sphere(Vector3 center, float radius) {
    WorldShape s;
    s.kind = Kind::sphere;
    s.a = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::capsule(Vector3 end_a, Vector3 end_b, float radius) {
    WorldShape s;
    s.kind = Kind::capsule;
    s.a = end_a;
    s.b = end_b;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::box(const OrientedBox& box) {
    WorldShape s;
    s.kind = Kind::box;
    s.a = box.center;
    s.b = box.half_extents;
    s.rotation = box.rotation;
    s.inverse = box.rotation.inverse();
    return s;
}

std::optional<ShapeHit> sweep_against(const WorldShape& shape, Vector3 origin, Vector3 direction,
                                      float radius, float max_distance) {
    switch (shape.kind) {
        case WorldShape::Kind::sphere:
            return sweep_against_sphere(origin, direction, radius, max_distance, shape.a, shape.radius);
        case WorldShape::Kind::capsule:
            return sweep_against_capsule(origin, direction, radius, max_distance, shape.a, shape.b,
                                         shape.radius);
        case WorldShape::Kind::box:
            // The braces rebuild an OrientedBox in its member order: centre, rotation, half
            // extents. Swapping the two vectors would still compile.
            return sweep_against_box(origin, direction, radius, max_distance,
                                     {shape.a, shape.rotation, shape.b}, shape.inverse);
    }
    // Reached only if kind holds none of the enumerators; that counts as no hit.
    return std::nullopt;
}

float signed_distance_to(const WorldShape& shape, Vector3 point) {
    switch (shape.kind) {
        case WorldShape::Kind::sphere:
            return signed_distance_to_sphere(point, shape.a, shape.radius);
        case WorldShape::Kind::capsule:
            return signed_distance_to_capsule(point, shape.a, shape.b, shape.radius);
        case WorldShape::Kind::box:
            return signed_distance_to_box(point, {shape.a, shape.rotation, shape.b}, shape.inverse);
    }
    return 0.0f;
}

void append_hull_points(const WorldShape& shape, std::vector<Vector3>& out) {
    switch (shape.kind) {
        case WorldShape::Kind::sphere:
            // Six points along the world axes give exact axis-aligned bounds: a centre at height 2
            // with radius 0.5 puts the lowest point at 1.5.
            for (const Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
                out.push_back(shape.a - axis * shape.radius);
                out.push_back(shape.a + axis * shape.radius);
            }
            return;
        case WorldShape::Kind::capsule:
            // A capsule reaches furthest along any axis on one of its end balls, so the stretch
            // between them needs no points.
            for (const Vector3 end : {shape.a, shape.b})
                for (const Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
                    out.push_back(end - axis * shape.radius);
                    out.push_back(end + axis * shape.radius);
                }
            return;
        case WorldShape::Kind::box:
            append_corners({shape.a, shape.rotation, shape.b}, out);
            return;
    }
}

} // namespace engine
