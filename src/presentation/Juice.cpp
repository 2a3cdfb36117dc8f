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

engine::Color Lighter(engine::Color c, float towardsWhite) {
    return {c.r + (1.0f - c.r) * towardsWhite, c.g + (1.0f - c.g) * towardsWhite,
            c.b + (1.0f - c.b) * towardsWhite, c.a};
}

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

    // A ring lying flat that spreads out from the ball and fades.
    engine::ParticleSettings ring = looks::particle_settings(looks::ParticleLook::merge);
    ring.burst_count = 1;
    ring.rate = 0.0f;
    ring.start_speed = 0.0f;
    ring.spread_degrees = 0.0f;
    ring.start_size = 1.0f;
    ring.end_size = 2.6f + 1.8f * strength;
    ring.start_lifetime = 0.4f + 0.15f * strength;
    ring.start_color = Lighter(color, 0.3f);
    ring.end_color = Lighter(color, 0.3f).with_alpha(0.0f);
    AddEffect(holder, "Ring", ring);

    // A flash: one soft glow of the ball's colour over it, quickly gone (white would vanish on
    // the pale floor).
    engine::ParticleSettings flash = looks::particle_settings(looks::ParticleLook::dot);
    flash.duration = 0.1f;
    flash.rate = 0.0f;
    flash.burst_count = 1;
    flash.start_speed = 0.0f;
    flash.start_size = 1.4f + 0.8f * strength;
    flash.end_size = 2.2f + 1.2f * strength;
    flash.start_lifetime = 0.22f;
    flash.start_color = Lighter(color, 0.45f).with_alpha(0.8f);
    flash.end_color = Lighter(color, 0.45f).with_alpha(0.0f);
    AddEffect(holder, "Flash", flash);

    // Sparks in the ball's colour, more and faster for bigger values.
    engine::ParticleSettings sparks = looks::particle_settings(looks::ParticleLook::splash);
    sparks.duration = 0.2f;
    sparks.burst_count = 14 + static_cast<int>(26.0f * strength);
    sparks.start_speed = 3.5f + 3.0f * strength;
    sparks.start_size = 0.22f + 0.1f * strength;
    sparks.end_size = 0.02f;
    sparks.start_lifetime = 0.45f + 0.2f * strength;
    sparks.gravity = 0.8f;
    sparks.spread_degrees = 75.0f;
    sparks.shape_radius = 0.3f;
    sparks.start_color = color;
    sparks.end_color = color.with_alpha(0.0f);
    sparks.seed = static_cast<std::uint32_t>(value) * 2654435761u;
    AddEffect(holder, "Sparks", sparks);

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
    engine::ParticleSettings chips = looks::particle_settings(looks::ParticleLook::splash);
    chips.duration = 0.2f;
    chips.burst_count = 36;
    chips.start_speed = 5.0f;
    chips.start_size = 0.14f;
    chips.end_size = 0.05f;
    chips.start_lifetime = 0.8f;
    chips.gravity = 1.4f;
    chips.spread_degrees = 70.0f;
    chips.shape_radius = 0.35f;
    chips.start_color = color;
    chips.end_color = color.with_alpha(0.0f);
    AddEffect(holder, "Chips", chips);
    engine::ParticleSettings dust = looks::particle_settings(looks::ParticleLook::dot);
    dust.duration = 0.1f;
    dust.rate = 0.0f;
    dust.burst_count = 8;
    dust.start_speed = 1.2f;
    dust.start_size = 0.5f;
    dust.end_size = 1.1f;
    dust.start_lifetime = 0.5f;
    dust.spread_degrees = 90.0f;
    dust.start_color = engine::Color{1.0f, 1.0f, 1.0f, 0.45f};
    dust.end_color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    AddEffect(holder, "Dust", dust);
    holder.set_active(true);
}

} // namespace Juice
