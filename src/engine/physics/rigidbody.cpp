// Rigidbody: pushes, and one fixed step of flight and ground contact.
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/physics/collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Moves a rigid body through one fixed step against a flat ground plane, treating its mass as a
// solid box around its colliders. Geometry is measured afresh from the colliders by each call that
// needs it, so no shape is held between steps. Pushes either change the velocities at once or
// gather in pending sums, which the next step spends and clears. The step keeps a fixed order:
// forces, drag, ground impulses, spin limits, the move, then the sleep test. Contact works on
// velocities alone, and a final lift corrects the position.
constexpr float kMinMass = 1e-4f;
// A body is never treated as thinner than this when it turns, so a flat or point-like body does
// not spin without bound from the smallest off-centre push.
constexpr float kMinThickness = 0.05f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// `points` must not be empty; measure() guarantees that for the hull.
float lowest_y(const std::vector<Vector3>& points) {
    float y = points.front().y;
    for (const Vector3& p : points)
        y = std::min(y, p.y);
    return y;
}

// Turns `q` about a world axis, hence the multiplication from the left: 2 rad/s over 0.02 s is
// 0.04 rad, or about 2.29 degrees. Without spin there is no axis to divide out, so `q` comes back
// unchanged.
Quaternion turned(Quaternion q, Vector3 angular_velocity, float dt) {
    const float speed = angular_velocity.length();
    if (speed <= 0.0f)
        return q;
    return (Quaternion::angle_axis(speed * dt * kRadToDeg, angular_velocity / speed) * q).normalized();
}

} // namespace

// The floor keeps every division by mass finite when `mass` is zero or negative.
float Rigidbody::effective_mass() const {
    return std::max(mass, kMinMass);
}

Rigidbody::Shape Rigidbody::measure() const {
    Shape shape;
    std::vector<Vector3> all;
    for (Collider* c : object().find_components_in_children<Collider>()) {
        // A child's collider may belong to another body; counting it here would shift this body's
        // centre of mass and ground contact.
        if (c->destroyed() || c->attached_body() != this)
            continue;
        if (c->enabled())
            c->hull_points(shape.hull);
        c->hull_points(all);
    }
    const Vector3 position = transform().position();
    shape.rotation = transform().rotation();
    // Callers read the front of `hull` unchecked, so a body with no enabled collider becomes a
    // single point at its position.
    if (shape.hull.empty())
        shape.hull.push_back(position);
    if (all.empty())
        all.push_back(position);

    // Mass follows every collider of the body, switched on or not: a piece whose collider is
    // only enabled as it is thrown still turns and is pushed about its own middle. Its extent in
    // the body's frame gives the centre of mass and the inertia of a solid box.
    shape.mass_bounds = Aabb::around(all.front());
    for (const Vector3& p : all)
        shape.mass_bounds.include(p);
    // Undoing the rotation before taking the extent keeps the box, and so the inertia, from
    // changing as the body turns.
    const Quaternion to_local = shape.rotation.inverse();
    Aabb local = Aabb::around(to_local * (all.front() - position));
    for (const Vector3& p : all)
        local.include(to_local * (p - position));
    shape.local_center = local.center();
    shape.center_of_mass = position + shape.rotation * shape.local_center;

    const Vector3 s = local.size();
    const float x2 = std::max(s.x, kMinThickness) * std::max(s.x, kMinThickness);
    const float y2 = std::max(s.y, kMinThickness) * std::max(s.y, kMinThickness);
    const float z2 = std::max(s.z, kMinThickness) * std::max(s.z, kMinThickness);
    const float m = effective_mass();
    // A solid box resists turning about x with m * (y² + z²) / 12, inverted here: mass 2 and unit
    // sides give 12 / (2 * 2) = 3 on each axis.
    shape.inverse_inertia = {12.0f / (m * (y2 + z2)), 12.0f / (m * (x2 + z2)), 12.0f / (m * (x2 + y2))};
    return shape;
}

// The inverse inertia is one factor per axis only in the body's own frame, so the torque is turned
// into that frame, scaled and turned back.
Vector3 Rigidbody::apply_inverse_inertia(const Shape& shape, Vector3 torque) const {
    const Vector3 local = shape.rotation.inverse() * torque;
    return shape.rotation * Vector3::scale(shape.inverse_inertia, local);
}

// Covers enabled colliders only, unlike `mass_bounds`, which also takes in the disabled ones.
Aabb Rigidbody::world_bounds() const {
    const Shape shape = measure();
    Aabb box = Aabb::around(shape.hull.front());
    for (const Vector3& p : shape.hull)
        box.include(p);
    return box;
}

Vector3 Rigidbody::world_center_of_mass() const {
    return measure().center_of_mass;
}

// Acts through the centre of mass, so it adds no spin. The force and acceleration modes wait for
// the next step, which multiplies them by its `dt`; the other two change the velocity immediately.
void Rigidbody::add_force(Vector3 force, ForceMode mode) {
    if (kinematic)
        return;
    switch (mode) {
        case ForceMode::force:
            pending_force_ += force;
            break;
        case ForceMode::acceleration:
            pending_acceleration_ += force;
            break;
        case ForceMode::impulse:
            velocity += force / effective_mass();
            break;
        case ForceMode::velocity_change:
            velocity += force;
            break;
    }
    wake();
}

void Rigidbody::add_explosion_force(float strength, Vector3 centre, float radius, float upward_modifier,
                                    ForceMode mode) {
    if (kinematic)
        return;
    const Shape shape = measure();
    const Vector3 nearest = shape.mass_bounds.closest_point(centre);
    const float distance = Vector3::distance(nearest, centre);
    if (radius > 0.0f && distance >= radius)
        return;
    // Strength fades linearly from the centre to the edge: at distance 2 of radius 8, three
    // quarters remain. A radius of zero or less means full strength at any distance.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;

    // Lowering the blast centre by `upward_modifier` tilts the push upwards; the distance and
    // falloff above still use the real centre. When the lowered centre coincides with the centre
    // of mass there is no direction, so the push goes straight up.
    Vector3 direction = (shape.center_of_mass - (centre - Vector3::up() * upward_modifier)).normalized();
    if (direction == Vector3::zero())
        direction = Vector3::up();
    push_at(shape, direction * (strength * falloff), nearest, mode);
}

void Rigidbody::push_at(const Shape& shape, Vector3 force, Vector3 point, ForceMode mode) {
    const Vector3 arm = point - shape.center_of_mass;
    const float m = effective_mass();
    switch (mode) {
        case ForceMode::force:
            pending_force_ += force;
            pending_torque_ += Vector3::cross(arm, force);
            break;
        case ForceMode::acceleration:
            // The acceleration and velocity modes ignore mass for the linear part, but a torque
            // needs a real force, so the arm is crossed with `force * m`. The inverse inertia then
            // divides the mass out again.
            pending_acceleration_ += force;
            pending_torque_ += Vector3::cross(arm, force * m);
            break;
        case ForceMode::impulse:
            velocity += force / m;
            angular_velocity += apply_inverse_inertia(shape, Vector3::cross(arm, force));
            break;
        case ForceMode::velocity_change:
            velocity += force;
            angular_velocity += apply_inverse_inertia(shape, Vector3::cross(arm, force * m));
            break;
    }
    wake();
}

// Changes only the velocities, and returns whether any hull point was within the contact slop of
// the ground. `dt` must be above zero.
bool Rigidbody::solve_ground(const Shape& shape, const PhysicsSettings& settings, float dt) {
    struct Contact {
        Vector3 arm;          // from the centre of mass to the contact point
        float target_speed;   // the speed away from the ground the contact asks for
        float normal_impulse; // accumulated over the passes
        Vector3 friction_impulse;
    };
    const Vector3 up = Vector3::up();
    const float inverse_mass = 1.0f / effective_mass();
    auto point_velocity = [&](Vector3 arm) { return velocity + Vector3::cross(angular_velocity, arm); };
    // The inverse of the mass felt at `arm` in direction `along`: dividing a wanted speed change
    // by it gives the impulse that causes it. The second term is the give from turning, so an
    // off-centre point needs less impulse than the centre.
    auto impulse_mass = [&](Vector3 arm, Vector3 along) {
        const Vector3 turn = Vector3::cross(arm, along);
        return inverse_mass + Vector3::dot(turn, apply_inverse_inertia(shape, turn));
    };
    auto apply = [&](Vector3 arm, Vector3 impulse) {
        velocity += impulse * inverse_mass;
        angular_velocity += apply_inverse_inertia(shape, Vector3::cross(arm, impulse));
    };

    std::vector<Contact> contacts;
    for (const Vector3& p : shape.hull) {
        if (p.y > settings.ground_height + settings.contact_slop)
            continue;
        const Vector3 arm = p - shape.center_of_mass;
        const float approach = Vector3::dot(point_velocity(arm), up);
        // A hard hit bounces back; a soft one closes the last sliver of gap and no more, so a
        // settling body ends up on the ground rather than hovering just above it.
        const float gap = std::max(p.y - settings.ground_height, 0.0f);
        // With the default settings an approach of -4 asks for 1.2 back up. A soft contact 0.002
        // above the ground, at a step of 0.02, may still close in at 0.1. Points below the ground
        // get a gap of 0 and are raised later by simulate().
        const float target = approach < -settings.bounce_threshold ? -approach * settings.bounce : -gap / dt;
        contacts.push_back({arm, target, 0.0f, {}});
    }
    if (contacts.empty())
        return false;

    // Sequential impulses: each pass nudges every contact towards its target, so several corners
    // on the ground share the load instead of the first one taking it all.
    for (int pass = 0; pass < settings.contact_iterations; ++pass) {
        for (Contact& c : contacts) {
            const float speed = Vector3::dot(point_velocity(c.arm), up);
            // The clamp is on the accumulated impulse, not on this pass's change, so a later pass
            // can take back an earlier excess while the ground never pulls: 3 gathered and a
            // correction of -5 give 0, and -3 is applied.
            const float total =
                std::max(c.normal_impulse + (c.target_speed - speed) / impulse_mass(c.arm, up), 0.0f);
            apply(c.arm, up * (total - c.normal_impulse));
            c.normal_impulse = total;

            const Vector3 v = point_velocity(c.arm);
            const Vector3 slide = v - up * Vector3::dot(v, up);
            const float slide_speed = slide.length();
            if (slide_speed <= 1e-7f)
                continue;
            const Vector3 along = slide / slide_speed;
            Vector3 friction = c.friction_impulse - along * (slide_speed / impulse_mass(c.arm, along));
            // Friction is capped by the load gathered so far, so it has to follow the normal
            // impulse: with friction 0.6 and a load of 10 it holds up to 6. The total is clamped
            // and only its difference applied, as above.
            const float limit = settings.friction * c.normal_impulse;
            if (friction.length() > limit)
                friction = friction.normalized() * limit;
            apply(c.arm, friction - c.friction_impulse);
            c.friction_impulse = friction;
        }
    }
    return true;
}

void Rigidbody::simulate(const PhysicsSettings& settings, float dt) {
    // Pushes gathered before the body became kinematic are dropped, so they cannot fire when it is
    // released.
    if (kinematic) {
        pending_force_ = pending_acceleration_ = pending_torque_ = Vector3::zero();
        wake();
        return;
    }
    const Shape shape = measure();
    const bool pushed = pending_force_ != Vector3::zero() || pending_acceleration_ != Vector3::zero() ||
                        pending_torque_ != Vector3::zero();
    const bool on_ground =
        settings.ground_enabled && lowest_y(shape.hull) <= settings.ground_height + settings.contact_slop;
    if (sleeping_) {
        // Sleep holds only while both velocities are exactly zero, so code that writes to them
        // directly also wakes the body.
        if (!pushed && on_ground && velocity == Vector3::zero() && angular_velocity == Vector3::zero())
            return;
        wake();
    }

    const float m = effective_mass();
    const Vector3 gravity = use_gravity ? settings.gravity : Vector3::zero();
    // Velocities are updated before the move, so this step already travels at the new speed.
    velocity += (gravity + pending_force_ / m + pending_acceleration_) * dt;
    angular_velocity += apply_inverse_inertia(shape, pending_torque_) * dt;
    pending_force_ = pending_acceleration_ = pending_torque_ = Vector3::zero();
    // Dividing by 1 + drag * dt slows the body but cannot reverse it, however large the drag or
    // the step.
    velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    angular_velocity *= 1.0f / (1.0f + std::max(angular_drag, 0.0f) * dt);

    const bool touching = settings.ground_enabled && solve_ground(shape, settings, dt);
    if (touching) {
        angular_velocity *= 1.0f / (1.0f + settings.spin_damping * dt);
        const float spin = angular_velocity.length();
        // Braking takes a fixed amount off the spin and stops at zero: 3 rad/s with braking 4 and
        // a step of 0.02 becomes 2.92. The zero case avoids 0 / 0.
        angular_velocity *= spin > 0.0f ? std::max(spin - settings.spin_braking * dt, 0.0f) / spin : 0.0f;
    }
    if (const float spin = angular_velocity.length(); spin > settings.max_angular_speed)
        angular_velocity *= settings.max_angular_speed / spin;

    // Move and turn about the centre of mass, then lift the body out of the ground if it sank.
    const Quaternion rotation = turned(shape.rotation, angular_velocity, dt);
    Vector3 center = shape.center_of_mass + velocity * dt;
    if (settings.ground_enabled) {
        // The hull was measured in the old pose, so its points are carried round by the change in
        // rotation rather than measured again.
        const Quaternion change = rotation * shape.rotation.inverse();
        float lowest = std::numeric_limits<float>::infinity();
        for (const Vector3& p : shape.hull)
            lowest = std::min(lowest, center.y + (change * (p - shape.center_of_mass)).y);
        // Raises the body by the depth of its lowest point: -0.62 against a ground at -0.5 lifts
        // it 0.12. The velocity is left alone.
        if (lowest < settings.ground_height)
            center.y += settings.ground_height - lowest;
    }
    transform().set_rotation(rotation);
    // Reverses the offset used in measure(), with the new rotation, so that the centre of mass
    // lands on `center` and not the object's origin.
    transform().set_position(center - rotation * shape.local_center);

    const bool slow =
        velocity.length() < settings.sleep_speed && angular_velocity.length() < settings.sleep_angular_speed;
    // The rest must be unbroken: one fast or airborne step starts the count again. At a step of
    // 0.02 the default delay takes about 25 steps.
    rest_time_ = touching && slow ? rest_time_ + dt : 0.0f;
    if (rest_time_ >= settings.sleep_delay) {
        sleeping_ = true;
        // The leftover speeds have to be cleared exactly, or the sleep test at the next step would
        // wake the body.
        velocity = angular_velocity = Vector3::zero();
    }
}

} // namespace engine
