// Sphere sweeps as rays against the shapes grown by the sphere's radius, solved in closed form.
#include "engine/physics/shape_sweeps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kParallel = 1e-12f;
// A start closer than this to the surface counts as touching it.
constexpr float kTouching = 1e-6f;

float& axis(Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
float axis(const Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Distance at which a ray from outside a solid sphere enters it.
std::optional<float> enter_sphere(Vector3 o, Vector3 d, float max_distance, Vector3 c, float r) {
    const Vector3 m = o - c;
    const float b = Vector3::dot(m, d);
    const float cc = Vector3::dot(m, m) - r * r;
    if (b > 0.0f)
        return std::nullopt; // moving away
    // Starting just inside means touching within rounding (callers pass over real overlaps).
    if (cc < 0.0f)
        return 0.0f;
    // The discriminant from the part of m across the ray (r² minus the squared distance from the
    // centre to the ray's line) rather than as b² - cc: far from the sphere those two are large and
    // nearly equal, and their difference would keep little but rounding.
    const Vector3 across = m - d * b;
    const float disc = r * r - Vector3::dot(across, across);
    if (disc < 0.0f)
        return std::nullopt;
    const float t = std::max(-b - std::sqrt(disc), 0.0f);
    if (t > max_distance)
        return std::nullopt;
    return t;
}

// Distance at which a ray from outside enters the side of the cylinder of radius r around the
// segment centred on `a` along unit `u` with half length `half`. Entries through the flat ends
// are left out: callers cover them with spheres or boxes.
std::optional<float> enter_cylinder_side(Vector3 o, Vector3 d, float max_distance, Vector3 a, Vector3 u,
                                         float half, float r) {
    const Vector3 m = o - a;
    const float md = Vector3::dot(m, u);
    const float dd = Vector3::dot(d, u);
    const Vector3 mp = m - u * md;
    const Vector3 dp = d - u * dd;
    const float qa = Vector3::dot(dp, dp);
    if (qa < kParallel)
        return std::nullopt;
    const float qb = Vector3::dot(mp, dp);
    const float qc = Vector3::dot(mp, mp) - r * r;
    if (qb > 0.0f)
        return std::nullopt;
    if (qc < 0.0f) {
        // Within the radius of the line: touching the side within rounding, or beyond an end.
        if (std::fabs(md) > half)
            return std::nullopt;
        return 0.0f;
    }
    // As for the sphere: the discriminant from the part of mp across dp, not as qb² - qa·qc.
    const Vector3 across = mp - dp * (qb / qa);
    const float disc = qa * (r * r - Vector3::dot(across, across));
    if (disc < 0.0f)
        return std::nullopt;
    const float t = std::max((-qb - std::sqrt(disc)) / qa, 0.0f);
    if (t > max_distance)
        return std::nullopt;
    if (std::fabs(md + t * dd) > half)
        return std::nullopt;
    return t;
}

// Distance at which a ray enters the box [lo, hi]; 0 when it starts inside.
std::optional<float> enter_aabb(Vector3 o, Vector3 d, float max_distance, Vector3 lo, Vector3 hi) {
    float t0 = 0.0f;
    float t1 = max_distance;
    for (int i = 0; i < 3; ++i) {
        const float oi = axis(o, i);
        const float di = axis(d, i);
        const float li = axis(lo, i);
        const float hi_i = axis(hi, i);
        if (std::fabs(di) < 1e-9f) {
            if (oi < li || oi > hi_i)
                return std::nullopt;
            continue;
        }
        float ta = (li - oi) / di;
        float tb = (hi_i - oi) / di;
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return std::nullopt;
    }
    return t0;
}

void keep_nearest(std::optional<float>& best, std::optional<float> t) {
    if (t && (!best || *t < *best))
        best = t;
}

// Whether the first touch `t` found on a face pushed out along `face` already is the first touch
// of the whole rounded box. The face plane bounds the rounded box, so where the ray crosses it
// well inside the face (by `inset`, at least r), every rounded edge and corner and every other face
// is met only after travelling a good share of r or of the inset further: far more than rounding
// can move any of those distances, so testing them could not give a nearer value.
bool settled_on_face(Vector3 o, Vector3 d, float t, Vector3 h, float r, int face) {
    const float scale =
        1.0f + std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)}) + std::max({h.x, h.y, h.z}) + r;
    if (r < 1e-3f * scale)
        return false; // a sphere this small beside its distances: leave it to the full test
    const float inset = std::max(r, 1e-2f * scale);
    const Vector3 c = o + d * t;
    for (int j = 0; j < 3; ++j)
        if (j != face && std::fabs(axis(c, j)) > axis(h, j) - inset)
            return false;
    return true;
}

// The span of a ray through the slab |x| <= half along one axis; `through` is false when it misses
// the slab, and `flat` when the ray does not move along the axis (then the span is the whole ray).
struct SlabSpan {
    bool through = true;
    bool flat = false;
    float enter = 0.0f;
    float leave = 0.0f;
};

SlabSpan span_through(float o, float d, float half) {
    SlabSpan s;
    if (std::fabs(d) < 1e-9f) {
        s.flat = true;
        s.through = !(o < -half || o > half);
        return s;
    }
    s.enter = (-half - o) / d;
    s.leave = (half - o) / d;
    if (s.enter > s.leave)
        std::swap(s.enter, s.leave);
    return s;
}

// Whether a ray enters the box of half extents h, grown by r (rounded edges and corners), in the
// box's own frame, within max_distance; `t` is where. The distance comes out through a reference
// rather than an optional: one written as a value and a flag and copied whole makes the copy wait
// for both writes, a stall the cast pays on every box it sweeps.
bool enter_rounded_box(Vector3 o, Vector3 d, float max_distance, Vector3 h, float r, float& t) {
    if (r <= 0.0f) {
        const std::optional<float> entry = enter_aabb(o, d, max_distance, -h, h);
        t = entry.value_or(0.0f);
        return entry.has_value();
    }
    // Along each axis, the ray's span through the box's slab and through the slab grown by r.
    std::array<SlabSpan, 3> plain{};
    std::array<SlabSpan, 3> grown{};
    for (int j = 0; j < 3; ++j) {
        plain[j] = span_through(axis(o, j), axis(d, j), axis(h, j));
        grown[j] = span_through(axis(o, j), axis(d, j), axis(h, j) + r);
    }
    bool found = false;
    float best = 0.0f;
    int best_face = 0;
    // The box grown along one axis at a time (its faces pushed out by r): grown slab along that
    // axis, plain slabs along the others; the same entry as a ray against that box alone.
    for (int i = 0; i < 3; ++i) {
        float t0 = 0.0f;
        float t1 = max_distance;
        bool through = true;
        for (int j = 0; j < 3; ++j) {
            const SlabSpan& s = j == i ? grown[j] : plain[j];
            through = through && s.through;
            if (!s.flat) {
                t0 = std::max(t0, s.enter);
                t1 = std::min(t1, s.leave);
            }
        }
        if (through && t0 <= t1 && (!found || t0 < best)) {
            found = true;
            best = t0;
            best_face = i;
        }
    }
    if (found && settled_on_face(o, d, best, h, r, best_face)) {
        t = best;
        return true;
    }
    // The twelve edges as cylinders, the eight corners as spheres.
    std::optional<float> nearest;
    if (found)
        nearest = best;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        Vector3 u{};
        axis(u, i) = 1.0f;
        for (const float sj : {-1.0f, 1.0f})
            for (const float sk : {-1.0f, 1.0f}) {
                Vector3 a{};
                axis(a, j) = sj * axis(h, j);
                axis(a, k) = sk * axis(h, k);
                keep_nearest(nearest, enter_cylinder_side(o, d, max_distance, a, u, axis(h, i), r));
            }
    }
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f})
                keep_nearest(nearest, enter_sphere(o, d, max_distance, {sx * h.x, sy * h.y, sz * h.z}, r));
    t = nearest.value_or(0.0f);
    return nearest.has_value();
}

// A contact at the very start counts only when the sweep goes into the surface.
std::optional<ShapeHit> moving_in(const ShapeHit& hit, Vector3 direction) {
    if (hit.distance <= kTouching && Vector3::dot(hit.normal, direction) >= 0.0f)
        return std::nullopt;
    return hit;
}

// The normal of the sphere-like surface around `core` seen from `p`; `fallback` when p lies on it.
Vector3 away_from(Vector3 p, Vector3 core, Vector3 fallback) {
    const Vector3 n = (p - core).normalized();
    return n == Vector3::zero() ? fallback : n;
}

} // namespace

Vector3 closest_point_on_segment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.length_squared();
    if (len2 <= 0.0f)
        return a;
    const float t = std::clamp(Vector3::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

std::optional<ShapeHit> sweep_against_sphere(Vector3 origin, Vector3 direction, float radius,
                                             float max_distance, Vector3 center, float sphere_radius) {
    const auto t = enter_sphere(origin, direction, max_distance, center, sphere_radius + radius);
    if (!t)
        return std::nullopt;
    const Vector3 c = origin + direction * *t;
    const Vector3 n = away_from(c, center, -direction);
    return moving_in({*t, center + n * sphere_radius, n}, direction);
}

std::optional<ShapeHit> sweep_against_capsule(Vector3 origin, Vector3 direction, float radius,
                                              float max_distance, Vector3 a, Vector3 b,
                                              float capsule_radius) {
    const float grown = capsule_radius + radius;
    std::optional<float> t;
    const Vector3 ab = b - a;
    const float len = ab.length();
    if (len > 0.0f)
        keep_nearest(t, enter_cylinder_side(origin, direction, max_distance, (a + b) * 0.5f, ab / len,
                                            len * 0.5f, grown));
    keep_nearest(t, enter_sphere(origin, direction, max_distance, a, grown));
    keep_nearest(t, enter_sphere(origin, direction, max_distance, b, grown));
    if (!t)
        return std::nullopt;
    const Vector3 c = origin + direction * *t;
    const Vector3 core = closest_point_on_segment(c, a, b);
    const Vector3 n = away_from(c, core, -direction);
    return moving_in({*t, core + n * capsule_radius, n}, direction);
}

std::optional<ShapeHit> sweep_against_box(Vector3 origin, Vector3 direction, float radius, float max_distance,
                                          const OrientedBox& box) {
    return sweep_against_box(origin, direction, radius, max_distance, box, box.rotation.inverse());
}

std::optional<ShapeHit> sweep_against_box(Vector3 origin, Vector3 direction, float radius, float max_distance,
                                          const OrientedBox& box, Quaternion inverse_rotation) {
    // Most boxes (a board's walls) are not turned at all: then the box's frame is the world's, less
    // its centre, and turning into it and back would only cost time.
    const bool turned = !(box.rotation == Quaternion::identity());
    const Vector3 o = turned ? inverse_rotation * (origin - box.center) : origin - box.center;
    const Vector3 d = turned ? inverse_rotation * direction : direction;
    const Vector3 h = box.half_extents;
    float t = 0.0f;
    if (!enter_rounded_box(o, d, max_distance, h, radius, t))
        return std::nullopt;

    const Vector3 c = o + d * t;
    const Vector3 on_box{std::clamp(c.x, -h.x, h.x), std::clamp(c.y, -h.y, h.y), std::clamp(c.z, -h.z, h.z)};
    Vector3 n = (c - on_box).normalized();
    if (n == Vector3::zero()) {
        // The centre lies on the box itself (a ray): the face is the axis it is furthest out along.
        int best = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(axis(c, i)) - axis(h, i) > std::fabs(axis(c, best)) - axis(h, best))
                best = i;
        const float ci = axis(c, best);
        axis(n, best) = ci > 0.0f ? 1.0f : (ci < 0.0f ? -1.0f : (axis(d, best) > 0.0f ? -1.0f : 1.0f));
    }
    if (!turned)
        return moving_in({t, box.center + on_box, n}, direction);
    return moving_in({t, box.center + box.rotation * on_box, box.rotation * n}, direction);
}

void append_corners(const OrientedBox& box, std::vector<Vector3>& out) {
    const Vector3 h = box.half_extents;
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f})
                out.push_back(box.center + box.rotation * Vector3{sx * h.x, sy * h.y, sz * h.z});
}

float signed_distance_to_sphere(Vector3 p, Vector3 center, float sphere_radius) {
    return (p - center).length() - sphere_radius;
}

float signed_distance_to_capsule(Vector3 p, Vector3 a, Vector3 b, float capsule_radius) {
    return (p - closest_point_on_segment(p, a, b)).length() - capsule_radius;
}

float signed_distance_to_box(Vector3 p, const OrientedBox& box) {
    return signed_distance_to_box(p, box, box.rotation.inverse());
}

float signed_distance_to_box(Vector3 p, const OrientedBox& box, Quaternion inverse_rotation) {
    const Vector3 l =
        box.rotation == Quaternion::identity() ? p - box.center : inverse_rotation * (p - box.center);
    const Vector3 q{std::fabs(l.x) - box.half_extents.x, std::fabs(l.y) - box.half_extents.y,
                    std::fabs(l.z) - box.half_extents.z};
    const Vector3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
    const float inside = std::min(std::max({q.x, q.y, q.z}), 0.0f);
    return outside.length() + inside;
}

} // namespace engine
