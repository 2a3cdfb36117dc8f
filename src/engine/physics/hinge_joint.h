// HingeJoint: a hinge between a body and another, kept as data for the scene's templates.
#pragma once

#include <limits>

#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

// Angles in degrees about the hinge axis.
struct HingeLimits {
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
    float bounce_min_velocity = 0.2f;
    float contact_distance = 0.0f;
};

struct HingeSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float target_position = 0.0f; // degrees
};

struct HingeMotor {
    float target_velocity = 0.0f; // degrees per second
    float force = 0.0f;
    bool free_spin = false;
};

// The simulation does not drive hinges; the fields exist so that templates and the component
// copier can carry them unchanged. Every field is plain data with a usable default.
class HingeJoint : public Component {
public:
    Ref<Rigidbody> connected_body;  // none: hinged to the world
    Vector3 anchor{};               // in the object's local space
    Vector3 axis{1.0f, 0.0f, 0.0f}; // in the object's local space
    bool auto_configure_connected_anchor = true;
    Vector3 connected_anchor{}; // in the connected body's local space (world when none)
    bool use_limits = false;
    HingeLimits limits;
    bool use_spring = false;
    HingeSpring spring;
    bool use_motor = false;
    HingeMotor motor;
    float break_force = std::numeric_limits<float>::infinity();
    float break_torque = std::numeric_limits<float>::infinity();
    bool enable_collision = false;
    bool enable_preprocessing = true;
};

} // namespace engine
