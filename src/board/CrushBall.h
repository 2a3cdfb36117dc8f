// CrushBall: the broken ball left where the moving ball burst on an obstacle, its pieces flying on.
#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Rigidbody;
}

class CrushBall : public engine::Behaviour {
public:
    // The pieces; filled by GetRBs when the template is built.
    std::vector<engine::Ref<engine::Rigidbody>> Rigidbodies;
    // Strength of the push each piece gets along the ball's direction of travel.
    float Force = 0.0f;

    // Each piece gets `direction` × Force once, as a force over the next physics step.
    void SetForceDirection(engine::Vector3 direction);
    // Rigidbodies = every rigid body on the broken ball and under it.
    void GetRBs();
};
