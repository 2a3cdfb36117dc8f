// DestroyGO: the delayed destruction by named calls.
#include "presentation/DestroyGO.h"

#include "engine/render/particle_effect.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

// Finds the effect once, then lets enabling queue the named calls; with Particle set and time at
// 1, emission stops after 1 second and the object goes after 2.
void DestroyGO::on_create() {
    _particle = object().find_component_in_children<engine::ParticleEffect>();
}

void DestroyGO::on_enable() {
    if (Particle) {
        invoke_after("DestroyParticle", time, [this] { DestroyParticle(); });
    } else {
        invoke_after("DestroyGONow", time, [this] { DestroyGONow(); });
    }
}

void DestroyGO::DestroyParticle() {
    if (engine::ParticleEffect* effect = _particle.get())
        effect->set_emission_enabled(false);
    // Queued even when no effect was found, so the object still goes.
    invoke_after("DestroyGONow", time, [this] { DestroyGONow(); });
}

void DestroyGO::DestroyGONow() {
    scene().destroy(object());
}
