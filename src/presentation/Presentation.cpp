// Presentation: the managers and their scene data.
#include "presentation/Presentation.h"

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/particle_effect.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/audio_source.h"
#include "engine/services/camera_rig.h"
#include "looks/ParticleLooks.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraShake.h"
#include "presentation/CameraTransformManager.h"
#include "presentation/EffectsManager.h"
#include "presentation/HapticsManager.h"

namespace {

// The confetti sits in the camera's own space: this far ahead, with its two fountains just below
// the bottom edge of a 60° view and leaning inwards, so the pieces rise across the whole screen and
// fall back out of it. Gravity pulls them away from a camera looking down, so they rise fast.
constexpr float kConfettiDistance = 6.0f;
constexpr float kConfettiBelow = -3.9f;
constexpr float kConfettiSide = 1.5f;
constexpr float kConfettiLean = 14.0f; // degrees towards the middle

void AddConfettiFountain(engine::SceneObject& confetti, const char* name, float side) {
    engine::SceneObject& fountain = engine::scene().create_object(name, &confetti.transform());
    fountain.transform().set_local_position({side * kConfettiSide, 0.0f, 0.0f});
    fountain.transform().set_local_rotation(engine::Quaternion::from_euler(0.0f, 0.0f, side * kConfettiLean));
    auto& effect = fountain.add_component<engine::ParticleEffect>();
    effect.set_settings(looks::particle_settings(side < 0.0f ? looks::ParticleUse::confetti_left
                                                             : looks::ParticleUse::confetti_right));
}

engine::SceneObject& AddConfetti(engine::Transform& cameraLayer) {
    engine::SceneObject& confetti = engine::scene().create_object("Confetti", &cameraLayer);
    confetti.transform().set_local_position({0.0f, kConfettiBelow, kConfettiDistance});
    AddConfettiFountain(confetti, "ConfettiLeft", -1.0f);
    AddConfettiFountain(confetti, "ConfettiRight", 1.0f);
    confetti.set_active(false);
    return confetti;
}

engine::ImpulseSource& AddImpulse(engine::SceneObject& managers, const char* name, float strength) {
    auto& source =
        engine::scene().create_object(name, &managers.transform()).add_component<engine::ImpulseSource>();
    source.strength = strength;
    return source;
}

} // namespace

void AddPresentation(engine::SceneObject& managers, engine::Transform& cameraLayer) {
    auto& sfx = managers.add_component<engine::AudioSource>();
    auto& audio = managers.add_component<AudioManager>();
    audio.sfxAS = &sfx;

    managers.add_component<HapticsManager>();

    auto& effects = managers.add_component<EffectsManager>();
    effects.Shake = &AddImpulse(managers, "Shake", 1.0f);
    effects.BigShake = &AddImpulse(managers, "BigShake", 2.5f);
    effects.ConfettiParticle = &AddConfetti(cameraLayer);

    cameraLayer.object().add_component<CameraTransformManager>();
    cameraLayer.object().add_component<CameraShake>();
}
