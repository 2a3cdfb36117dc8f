// ParticleLooks: the game's particle looks, by a typed id, and the settings each one emits with.
#pragma once

#include <optional>
#include <string_view>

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

// The settings of a look; fields can be tuned after (a theme recolours its background, say).
engine::ParticleSettings particle_settings(ParticleLook look);
// The look a configuration's name stands for ("splash", "chest_burst", "confetti", "background",
// "merge"); none for another name.
std::optional<ParticleLook> particle_look_named(std::string_view name);
// The look an effect's settings draw with; dot for a number no look has.
ParticleLook particle_look_of(const engine::ParticleSettings& settings);
// Whether a look is drawn after the interface rather than with the world: the win's confetti
// rains over the win card's dimmed backdrop.
bool draws_over_interface(ParticleLook look);

} // namespace looks
