// ParticleLooks: the game's particle looks, by a typed id, and the settings each one emits with.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/particle_effect.h"

namespace looks {

// The numbers are the settings' `look` and the kinds the frontends' particle shaders draw.
enum class ParticleLook {
    dot = 0,         // a soft round dot, for effects with a look of their own settings
    splash = 1,      // the ball meeting a wall
    chest_burst = 2, // a chest breaking open
    confetti = 3,    // the win
    background = 4,  // a theme's slow drifting motes
    merge = 5,       // two balls becoming one
};

// The effects the game plays that are variants of a look: each has its whole emission here, so a
// piece of the game picks one by name and tunes nothing of it.
enum class ParticleUse {
    merge_ring,     // the merge pop's flat ring, spreading from the ball and fading (merge)
    merge_flash,    // its soft glow over the ball, quickly gone (dot)
    merge_sparks,   // its sparks, more and faster for bigger values (splash)
    shatter_chips,  // the chips a broken ball scatters (splash)
    shatter_dust,   // the pale puff they rise from (dot)
    confetti_left,  // the win's left fountain (confetti)
    confetti_right, // and its right one, raining pieces of its own
};

// What a use's emission follows: the colour of the ball it comes from (the merge's and the
// shatter's are in it), how hard a merge pops (from 0.25 to 1) and the value it makes, which picks
// the sparks' random sequence, so two merges to the same value spark alike.
struct ParticleSource {
    engine::Color color = engine::Color::white();
    float strength = 0.0f;
    std::int32_t value = 0;
};

// The settings of a look; fields can be tuned after (a theme recolours its background, say).
engine::ParticleSettings particle_settings(ParticleLook look);
// The settings of a use, for the ball, strength and value given.
engine::ParticleSettings particle_settings(ParticleUse use, const ParticleSource& source = {});
// The look a configuration's name stands for ("splash", "chest_burst", "confetti", "background",
// "merge"); none for another name.
std::optional<ParticleLook> particle_look_named(std::string_view name);
// The look an effect's settings draw with; dot for a number no look has.
ParticleLook particle_look_of(const engine::ParticleSettings& settings);
// Whether a look is drawn after the interface rather than with the world: the win's confetti
// rains over the win card's dimmed backdrop.
bool draws_over_interface(ParticleLook look);

} // namespace looks
