// Juice: building the merge pop's and the shatter's short-lived effects.
#include "presentation/Juice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/render/particle_effect.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "looks/ParticleLooks.h"
#include "presentation/DestroyGO.h"
#include "presentation/ScalePunch.h"

namespace {

// Every effect here is gone this long after it starts (its particles have died by then).
constexpr float EffectLifetime = 1.5f;

// The shatter's pieces: speed away from the centre, speed upwards, spin (world units/s, rad/s).
constexpr float ShatterOutwards = 3.2f;
constexpr float ShatterUpwards = 4.0f;
constexpr float ShatterSpin = 9.0f;

void AddEffect(engine::SceneObject& owner, const char* name, const engine::ParticleSettings& settings) {
    engine::SceneObject& object = owner.scene().create_object(name, &owner.transform());
    object.add_component<engine::ParticleEffect>().set_settings(settings);
}

// An inactive holder, so every effect below it starts together when it is switched on, and the
// whole goes after EffectLifetime.
engine::SceneObject& Holder(const char* name, engine::Vector3 position, engine::Transform* parent) {
    engine::SceneObject& holder = engine::scene().create_object(name, parent);
    holder.transform().set_position(position);
    holder.set_active(false);
    holder.add_component<DestroyGO>().time = EffectLifetime;
    return holder;
}

} // namespace

namespace Juice {

float MergeStrength(std::int32_t value) {
    const float doublings = std::log2(static_cast<float>(std::max(value, 2)));
    return std::clamp((doublings - 1.0f) / 10.0f, 0.0f, 1.0f) * 0.75f + 0.25f;
}

void PlayMerge(engine::Transform& body, engine::Vector3 position, engine::Color color, std::int32_t value,
               engine::Transform* parent) {
    const float strength = MergeStrength(value);

    ScalePunch* punch = body.object().find_component<ScalePunch>();
    if (!punch)
        punch = &body.object().add_component<ScalePunch>();
    punch->Punch(0.22f + 0.28f * strength, 0.32f + 0.12f * strength);

    engine::SceneObject& holder = Holder("MergePop", position, parent);

    // A ring lying flat that spreads out from the ball, a glow over it and sparks in its colour,
    // more and faster for bigger values.
    const looks::ParticleSource source{color, strength, value};
    AddEffect(holder, "Ring", looks::particle_settings(looks::ParticleUse::merge_ring, source));
    AddEffect(holder, "Flash", looks::particle_settings(looks::ParticleUse::merge_flash, source));
    AddEffect(holder, "Sparks", looks::particle_settings(looks::ParticleUse::merge_sparks, source));

    holder.set_active(true);
}

void Shatter(engine::SceneObject& broken, engine::Color color) {
    const engine::Vector3 centre = broken.transform().position();
    int n = 0;
    for (engine::Rigidbody* body : broken.find_components_in_children<engine::Rigidbody>(true)) {
        // Each piece leaves along the line from the centre through its own middle: the pieces
        // fill the ball's eighths, so together they burst outwards like a cracked shell.
        engine::Vector3 out = body->world_center_of_mass() - centre;
        out.y = 0.0f;
        const float length = out.length();
        out = length > 1e-4f ? out * (1.0f / length) : engine::Vector3{1.0f, 0.0f, 0.0f};
        const float lift = ShatterUpwards * (n % 2 == 0 ? 1.0f : 0.7f);
        body->velocity = body->velocity + out * ShatterOutwards + engine::Vector3{0.0f, lift, 0.0f};
        const float sign = n % 2 == 0 ? 1.0f : -1.0f;
        body->angular_velocity = engine::Vector3{out.z, 0.4f * sign, -out.x} * ShatterSpin;
        body->wake();
        ++n;
    }

    engine::SceneObject& holder = Holder("ShatterChips", centre, broken.transform().parent());
    const looks::ParticleSource source{.color = color};
    AddEffect(holder, "Chips", looks::particle_settings(looks::ParticleUse::shatter_chips, source));
    AddEffect(holder, "Dust", looks::particle_settings(looks::ParticleUse::shatter_dust, source));
    holder.set_active(true);
}

} // namespace Juice
