// DestroyGO: destroys its object a while after it is enabled, letting a particle effect fade out first.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class ParticleEffect;
}

// Enabling starts the delay of `time` seconds of game time. Without `Particle` the object is then
// destroyed. With it, the effect's emission is switched off at that point (particles already out
// live on) and the object goes `time` seconds later. Disabling cancels a delay still running;
// enabling again starts a new one.
class DestroyGO : public engine::Behaviour {
public:
    // Scene data only: nothing here pools objects.
    bool PooledObject = false;
    bool Particle = false;
    float time = 1.0f;

    // Ends the emission now and destroys the object `time` seconds later.
    void DestroyParticle();

protected:
    // Finds the effect: the first on the object or below it.
    void on_create() override;
    void on_enable() override;

private:
    void DestroyGONow();

    engine::Ref<engine::ParticleEffect> _particle;
};
