// ParticleEffect: an emitter the frontend simulates and draws from a few recorded facts.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

// What an effect emits. The game gives each effect its settings: its looks are its own.
struct ParticleSettings {
    // Which of the frontend's particle looks draws each particle: a number the game and its
    // frontends agree on. 0, and any number a frontend does not know, draws a soft round dot.
    int look = 0;
    Color start_color = Color::white();
    // Colour at the end of a particle's life; particles fade towards it.
    Color end_color = Color::white().with_alpha(0.0f);
    // Seconds of emission in one cycle; a looping effect starts a new cycle at once.
    float duration = 1.0f;
    bool looping = false;
    // Particles per second while emitting.
    float rate = 10.0f;
    // Particles emitted together at the start of each cycle.
    int burst_count = 0;
    // World units per second; each particle gets between 70% and 100% of it.
    float start_speed = 2.0f;
    float start_size = 0.2f;
    float end_size = 0.2f;
    // Seconds each particle lives.
    float start_lifetime = 1.0f;
    // Multiples of 9.81 units/s² pulling towards world down.
    float gravity = 0.0f;
    // Half-angle of the cone of directions around the object's up axis; 180 sends them everywhere.
    float spread_degrees = 30.0f;
    // Particles start anywhere in a ball of this radius around the object.
    float shape_radius = 0.0f;
    // Never more than this many alive at once; the newest are the ones left out.
    int max_particles = 500;
    uint32_t seed = 1;
};

// One particle as the frontend draws it this frame.
struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    float size = 0.0f;
    Color color{};
    // 0 at birth, 1 at death.
    float life_fraction = 0.0f;
    // A fixed value in [0, 1) per particle, for per-particle variety such as a hue each.
    float random = 0.0f;
};

// The effect keeps its own clock (`age`, seconds since play, advanced each update by the frame's
// game time times `simulation_speed`) and the stretches of that clock when emission was off, so
// every particle follows from the settings, the clock and its index: the same run draws the same
// particles on every frontend. Particles move with the object (they live in its space).
class ParticleEffect : public Component {
public:
    const ParticleSettings& settings() const { return settings_; }
    void set_settings(const ParticleSettings& settings) { settings_ = settings; }

    // Starts from the beginning: age 0, earlier particles gone. The emission switch stays as it is.
    void play();
    // Ends emission now. Particles already emitted live out their lives unless `clear`.
    void stop(bool clear = false);
    // Started and still emitting (looping, or within the duration, and not stopped).
    bool is_playing() const;
    // Playing, or some emitted particle may still be alive.
    bool is_alive() const;

    // The emission switch: while off no particle is emitted, but the effect keeps playing and
    // earlier particles live on. Switching it on again resumes emission.
    bool emission_enabled() const { return emission_enabled_; }
    void set_emission_enabled(bool enabled);

    // Play each time the component is enabled (so an effect instantiated from a template starts
    // at once). On by default.
    bool play_on_enable() const { return play_on_enable_; }
    void set_play_on_enable(bool play) { play_on_enable_ = play; }

    float simulation_speed() const { return simulation_speed_; }
    // Negative speeds are taken as 0 (the effect freezes).
    void set_simulation_speed(float speed) { simulation_speed_ = speed < 0.0f ? 0.0f : speed; }

    // Seconds on the effect's own clock since play; 0 before the first play.
    double age() const { return age_; }
    // Game time at the last play, or a negative value when never played.
    double started_at() const { return started_at_; }

    // The particles alive now, oldest first.
    std::vector<Particle> live_particles() const;

protected:
    void on_enable() override;
    void on_update() override;

private:
    struct OffSpan {
        double from;
        double to; // infinity while the switch stays off
    };
    bool emitting_at(double emit_age) const;
    double emission_end() const;

    ParticleSettings settings_{};
    std::vector<OffSpan> off_spans_;
    double age_ = 0.0;
    double started_at_ = -1.0;
    double stopped_at_age_ = -1.0; // negative: not stopped
    double cleared_before_age_ = 0.0;
    float simulation_speed_ = 1.0f;
    bool played_ = false;
    bool emission_enabled_ = true;
    bool play_on_enable_ = true;
};

} // namespace engine
