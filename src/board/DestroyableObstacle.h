// DestroyableObstacle: a chest of loose pieces that bursts as the moving ball passes, maybe releasing coins.
#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

// The ball does not stop at a chest: chests lie on neither the "Ball" nor the "Wall" layer.
class DestroyableObstacle : public engine::Behaviour {
public:
    // The moving ball's centre bursts the chest when it comes this close (strictly) during Gameplay.
    static constexpr float BurstDistance = 0.9f;

    bool HasCoins = true;
    // Range of the number of coins: x the lower end, y the upper end.
    engine::Vector2 ChestCoins{2.0f, 4.0f};
    // One per piece, kinematic until the burst.
    std::vector<engine::Ref<engine::Rigidbody>> Rigidbodies;
    // The pieces' colliders, disabled until the burst; entry i belongs to the piece of Rigidbodies[i].
    std::vector<engine::Ref<engine::Collider>> Colliders;

    // Bursts the chest once; later calls do nothing.
    void DestroyBlock();
    // Rigidbodies = every rigid body on the chest and under it; Colliders = every mesh collider.
    void GetRigidbodies();

    bool Destroyed() const { return _destroyed; }

protected:
    void on_update() override;

private:
    // Releases the coins, each collected at once; answers how many.
    int SpawnCoins();
    void DestroyAll();

    bool _destroyed = false;
};
