// ChangePosAfterTime: puts its object in a new local pose once a delay after creation has passed.
#pragma once

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

// `Time` seconds of game time after creation, the local position becomes `NewLocalPos` and the
// local rotation the Euler angles `NewLocalEulerAngles` (degrees). Disabling the component before
// then cancels the move.
class ChangePosAfterTime : public engine::Behaviour {
public:
    engine::Vector3 NewLocalPos{};
    engine::Vector3 NewLocalEulerAngles{};
    float Time = 0.0f;

protected:
    void on_create() override;

private:
    void ChangePos();
};
