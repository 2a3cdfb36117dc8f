// The physics world: collider queries and rigid bodies on the fixed step.
#pragma once

namespace engine {

class Physics {
public:
    // One fixed step of `dt` seconds for every rigid body.
    void step(float dt);
};

}  // namespace engine
