// CrushBall: the broken ball left where the moving ball burst on an obstacle, its pieces flying on.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Rigidbody;
}

// Pieces that leave the board (over its edge, onto nothing the player can see as ground) shrink
// away rather than lie in empty space beside it; those that stay over its tiles stay.
class CrushBall : public engine::Behaviour {
public:
    // How long a piece off the board takes to shrink to nothing, in seconds of game time.
    static constexpr float ShrinkTime = 0.4f;

    // The pieces; filled by GetRBs when the template is built.
    std::vector<engine::Ref<engine::Rigidbody>> Rigidbodies;
    // Strength of the push each piece gets along the ball's direction of travel.
    float Force = 0.0f;

    // Each piece gets `direction` × Force once, as a force over the next physics step.
    void SetForceDirection(engine::Vector3 direction);
    // Rigidbodies = every rigid body on the broken ball and under it.
    void GetRBs();

protected:
    void on_start() override;
    void on_update() override;

private:
    bool OverTheBoard(engine::Vector3 position) const;

    // The whole-number x and z of the board's tiles, taken when the broken ball starts.
    std::set<std::pair<long, long>> _boardCells;
    // Per piece (as Rigidbodies): on its way out.
    std::vector<bool> _leaving;
};
