// ParticleLooks: each look's emission, and the names configurations call them by.
#include "looks/ParticleLooks.h"

namespace looks {

// Turns a particle look into the emission settings that draw it, and finds the look again from a
// configuration name or from finished settings. The look travels inside the settings as a plain
// integer, written here and read back by particle_look_of, so the two must agree on every look. A
// new look needs a case in both switches, and a line in particle_look_named if configurations are
// to name it.
engine::ParticleSettings particle_settings(ParticleLook look) {
    engine::ParticleSettings s;
    // Set ahead of the switch so that every look carries its id, including dot, which changes
    // nothing else.
    s.look = static_cast<int>(look);
    switch (look) {
        case ParticleLook::dot:
            break;
        case ParticleLook::splash:
            s.duration = 0.5f;
            // With no steady rate, the particles come from the burst count alone: 24 here.
            s.rate = 0.0f;
            s.burst_count = 24;
            s.start_speed = 4.0f;
            s.start_size = 0.15f;
            s.end_size = 0.05f;
            s.start_lifetime = 0.6f;
            s.gravity = 1.0f;
            s.spread_degrees = 60.0f;
            break;
        case ParticleLook::chest_burst:
            s.start_color = {1.0f, 0.8f, 0.25f, 1.0f};
            s.end_color = {1.0f, 0.6f, 0.1f, 0.0f};
            s.duration = 0.5f;
            s.rate = 0.0f;
            s.burst_count = 40;
            s.start_speed = 6.0f;
            s.start_size = 0.2f;
            s.end_size = 0.08f;
            s.start_lifetime = 0.8f;
            s.gravity = 1.2f;
            s.spread_degrees = 80.0f;
            break;
        case ParticleLook::merge:
            s.duration = 0.3f;
            s.rate = 0.0f;
            s.burst_count = 12;
            s.start_speed = 3.0f;
            s.start_size = 0.12f;
            s.end_size = 0.0f;
            s.start_lifetime = 0.4f;
            s.spread_degrees = 180.0f;
            break;
        case ParticleLook::confetti:
            // Only the end colour is set; the start colour keeps its default, for a caller to
            // replace.
            s.end_color = engine::Color::white();
            s.duration = 1.0f;
            s.looping = true;
            s.rate = 60.0f;
            s.start_speed = 7.0f;
            s.start_size = 0.18f;
            s.end_size = 0.18f;
            s.start_lifetime = 2.5f;
            s.gravity = 0.4f;
            s.spread_degrees = 25.0f;
            s.shape_radius = 0.5f;
            break;
        case ParticleLook::background:
            s.start_color = engine::Color::white().with_alpha(0.35f);
            s.end_color = engine::Color::white().with_alpha(0.0f);
            s.duration = 5.0f;
            s.looping = true;
            s.rate = 6.0f;
            s.start_speed = 0.3f;
            s.start_size = 0.3f;
            s.end_size = 0.5f;
            s.start_lifetime = 6.0f;
            s.spread_degrees = 180.0f;
            s.shape_radius = 8.0f;
            break;
    }
    return s;
}

// Matching is exact and case-sensitive. "dot" has no entry, so it gives an empty result just as an
// unknown or empty name does.
std::optional<ParticleLook> particle_look_named(std::string_view name) {
    if (name == "splash")
        return ParticleLook::splash;
    if (name == "chest_burst")
        return ParticleLook::chest_burst;
    if (name == "confetti")
        return ParticleLook::confetti;
    if (name == "background")
        return ParticleLook::background;
    if (name == "merge")
        return ParticleLook::merge;
    return std::nullopt;
}

// Compares integers instead of casting back, so a value that matches no look falls to dot rather
// than becoming an invalid enum value.
ParticleLook particle_look_of(const engine::ParticleSettings& settings) {
    switch (settings.look) {
        case static_cast<int>(ParticleLook::splash):
            return ParticleLook::splash;
        case static_cast<int>(ParticleLook::chest_burst):
            return ParticleLook::chest_burst;
        case static_cast<int>(ParticleLook::confetti):
            return ParticleLook::confetti;
        case static_cast<int>(ParticleLook::background):
            return ParticleLook::background;
        case static_cast<int>(ParticleLook::merge):
            return ParticleLook::merge;
        default:
            return ParticleLook::dot;
    }
}

// True for confetti alone; a new look gives false unless it is added here.
bool draws_over_interface(ParticleLook look) {
    return look == ParticleLook::confetti;
}

} // namespace looks
