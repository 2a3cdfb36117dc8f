// Rigidbody: a body that gravity, pushes and the ground move, stepped on the fixed time step.
#pragma once

#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/aabb.h"
#include "engine/scene/component.h"

namespace engine {

struct PhysicsSettings;

// How a push is taken.
enum class ForceMode {
    force,           // mass × units/s²: spread over the next fixed step, divided by the mass
    acceleration,    // units/s²: spread over the next fixed step, whatever the mass
    impulse,         // mass × units/s: at once, divided by the mass
    velocity_change, // units/s: at once, whatever the mass
};

// The body's colliders are those on its object and below it, up to any other body. Its enabled
// colliders meet the ground; all of them, enabled or not, give its mass: the centre of their
// bounds is its centre of mass, and it turns as a solid box of those bounds would. A body with no
// collider acts as a small particle at its position. Bodies meet only the ground plane, not each
// other or the scene's colliders: enough for debris to fly apart and settle.
// The body steps while the component is enabled on an active object.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    // Kinematic bodies are left where the game puts them: the simulation neither moves them nor
    // takes pushes for them.
    bool kinematic = false;
    bool use_gravity = true;
    float drag = 0.0f;          // slows motion through the air, per second
    float angular_drag = 0.05f; // slows spinning, per second
    Vector3 velocity{};         // world units per second
    Vector3 angular_velocity{}; // radians per second, about world axes

    // A push through the centre of mass. Ignored on a kinematic body.
    void add_force(Vector3 force, ForceMode mode = ForceMode::force);
    // A push away from `centre`: along the line from the centre, moved down by
    // `upward_modifier`, to the centre of mass, so a positive modifier throws bodies upwards.
    // Full strength when the centre is inside the bounds of the body's colliders (enabled or
    // not), falling linearly with the distance from the centre to those bounds to nothing at
    // `radius`, and nothing beyond; a radius of 0 or less reaches everywhere at full strength.
    // It acts on the nearest point of the bounds, so it sets bodies spinning. Ignored on a
    // kinematic body.
    void add_explosion_force(float strength, Vector3 centre, float radius, float upward_modifier = 0.0f,
                             ForceMode mode = ForceMode::force);

    // Resting on the ground, stopped until pushed, given a velocity, or left without ground.
    bool sleeping() const { return sleeping_; }
    void wake() {
        sleeping_ = false;
        rest_time_ = 0.0f;
    }

    // The bounds of the body's enabled colliders, or its position when it has none.
    Aabb world_bounds() const;
    Vector3 world_center_of_mass() const;

private:
    friend class Physics;

    // The body as it stands: collider points, centre of mass and inertia.
    struct Shape {
        std::vector<Vector3> hull; // world points bounding the enabled colliders, the lowest included
        Aabb mass_bounds;          // world bounds of all the body's colliders
        Vector3 center_of_mass{};  // world
        Vector3 local_center{};    // centre of mass in the body's frame, unscaled
        Quaternion rotation{};     // the body's world rotation
        Vector3 inverse_inertia{}; // diagonal, in the body's frame, per unit of mass removed
    };
    Shape measure() const;
    float effective_mass() const;
    Vector3 apply_inverse_inertia(const Shape& shape, Vector3 torque) const;
    void push_at(const Shape& shape, Vector3 force, Vector3 point, ForceMode mode);
    // Contact impulses against the ground plane; true when the body touches it.
    bool solve_ground(const Shape& shape, const PhysicsSettings& settings, float dt);
    void simulate(const PhysicsSettings& settings, float dt);

    Vector3 pending_force_{};
    Vector3 pending_acceleration_{};
    Vector3 pending_torque_{};
    bool sleeping_ = false;
    float rest_time_ = 0.0f;
};

} // namespace engine
