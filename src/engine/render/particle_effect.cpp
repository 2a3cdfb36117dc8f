// ParticleEffect clock, emission switch and the particles that follow from them.
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Runs an emitter without storing particles: play, stop and the switch record ages on one clock,
// and live_particles() recomputes each particle from those ages, the settings and the transform.
// Updates only advance that clock. Settings are read at the moment of the call, so changing them
// also changes particles already in flight. play() must come first: until then stop() does nothing
// and live_particles() is empty.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr float standard_gravity = 9.81f;

// Per-particle numbers come from a hash of (seed, stream, index), never from a shared random
// source, so drawing a frame twice or skipping frames changes nothing.
class ParticleDice {
public:
    ParticleDice(uint32_t seed, uint64_t stream, uint64_t index)
        : state_((static_cast<uint64_t>(seed) << 32) ^ (stream * 0x9E3779B97F4A7C15ull) ^
                 (index * 0xBF58476D1CE4E5B9ull)) {}

    // Uniform in [0, 1).
    float next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Keeps the top 24 bits, which a float holds exactly, so the largest result is
        // 16777215/16777216 and never rounds up to 1.
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }

private:
    uint64_t state_;
};

constexpr uint64_t rate_stream = 1;
constexpr uint64_t burst_stream = 2;

} // namespace

void ParticleEffect::on_enable() {
    if (play_on_enable_)
        play();
}

void ParticleEffect::on_update() {
    if (played_)
        age_ += static_cast<double>(world().time().delta()) * simulation_speed_;
    else
        sleep_updates(); // its clock starts with play(), which wakes it
}

void ParticleEffect::play() {
    wake_updates();
    played_ = true;
    age_ = 0.0;
    started_at_ = World::exists() ? world().time().time() : 0.0;
    stopped_at_age_ = -1.0;
    cleared_before_age_ = 0.0;
    // Old spans belong to the previous run's clock. If the switch is still off, a new open span
    // from 0 carries that state over.
    off_spans_.clear();
    if (!emission_enabled_)
        off_spans_.push_back({0.0, infinity});
}

void ParticleEffect::stop(bool clear) {
    if (!played_)
        return;
    // A second stop keeps the first age but may still clear. The clock itself runs on, so earlier
    // particles can finish their lives.
    if (stopped_at_age_ < 0.0)
        stopped_at_age_ = age_;
    // Particles born at the very moment of the clear go too.
    if (clear)
        cleared_before_age_ = std::nextafter(age_, infinity);
}

void ParticleEffect::set_emission_enabled(bool enabled) {
    if (enabled == emission_enabled_)
        return;
    emission_enabled_ = enabled;
    // Before play there is no clock to record against; play() turns the flag into a span.
    if (!played_)
        return;
    // Off at age 2 opens {2, infinity}; on again at 3 closes it to {2, 3}, and a birth at exactly
    // 3 is emitted.
    if (!enabled)
        off_spans_.push_back({age_, infinity});
    else if (!off_spans_.empty())
        off_spans_.back().to = age_;
}

double ParticleEffect::emission_end() const {
    double end = settings_.looping ? infinity : std::max(0.0, static_cast<double>(settings_.duration));
    if (stopped_at_age_ >= 0.0)
        end = std::min(end, stopped_at_age_);
    return end;
}

bool ParticleEffect::is_playing() const {
    return played_ && age_ < emission_end();
}

bool ParticleEffect::is_alive() const {
    return is_playing() || (played_ && age_ < emission_end() + std::max(0.0f, settings_.start_lifetime));
}

bool ParticleEffect::emitting_at(double emit_age) const {
    for (const OffSpan& span : off_spans_)
        if (emit_age >= span.from && emit_age < span.to)
            return false;
    return emit_age >= cleared_before_age_;
}

std::vector<Particle> ParticleEffect::live_particles() const {
    std::vector<Particle> out;
    const ParticleSettings& s = settings_;
    const double lifetime = s.start_lifetime;
    if (!played_ || lifetime <= 0.0 || s.max_particles <= 0)
        return out;

    // A particle born at age t is alive while age - lifetime < t <= age, and is born only before
    // the emission end, while the switch is on.
    const double oldest = age_ - lifetime;
    // The end itself is excluded: duration 1 at rate 10 gives births from 0 to 0.9, ten in all,
    // and none at 1.0. A stop at age 0 makes this negative, so nothing is emitted.
    const double newest = std::min(age_, std::nextafter(emission_end(), -infinity));
    if (newest < 0.0)
        return out;

    const Quaternion rotation = transform().rotation();
    const Vector3 origin = transform().position();
    const Vector3 gravity{0.0f, -standard_gravity * s.gravity, 0.0f};
    const float cos_spread =
        std::cos(std::clamp(s.spread_degrees, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f);

    auto emit = [&](double born, uint64_t stream, uint64_t index) {
        // Each next() call takes the following number of the sequence, so adding or reordering
        // draws changes how existing seeds look.
        ParticleDice dice(s.seed, stream, index);
        // Drawing the cosine uniformly spreads directions evenly over the cone instead of crowding
        // its axis: at 60 degrees, a draw of 0.5 gives cosine 0.75, about 41 degrees.
        const float cos_theta = 1.0f - dice.next() * (1.0f - cos_spread);
        const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
        const float phi = dice.next() * 2.0f * std::numbers::pi_v<float>;
        const Vector3 direction{sin_theta * std::cos(phi), cos_theta, sin_theta * std::sin(phi)};
        const float oz = dice.next() * 2.0f - 1.0f;
        const float ophi = dice.next() * 2.0f * std::numbers::pi_v<float>;
        const float orad = std::sqrt(std::max(0.0f, 1.0f - oz * oz));
        // The cube root fills the ball evenly: a draw of 0.125 reaches half the radius, which
        // encloses an eighth of the volume.
        const float reach = s.shape_radius * std::cbrt(dice.next());
        const Vector3 offset = Vector3{orad * std::cos(ophi), oz, orad * std::sin(ophi)} * reach;
        const float speed = s.start_speed * (0.7f + 0.3f * dice.next());

        const float t = static_cast<float>(age_ - born);
        const float life = static_cast<float>(t / lifetime);
        const Vector3 v0 = rotation * (direction * speed);
        Particle p;
        // Position follows from t alone, with no earlier frame needed. Gravity is added unrotated,
        // so it pulls along world y however the object is tilted.
        p.position = origin + rotation * offset + v0 * t + gravity * (0.5f * t * t);
        p.velocity = v0 + gravity * t;
        p.life_fraction = life;
        p.size = s.start_size + (s.end_size - s.start_size) * life;
        p.color = Color::lerp(s.start_color, s.end_color, life);
        p.random = dice.next();
        out.push_back(p);
    };

    // Two streams in birth order, merged: bursts at each cycle start, then the steady rate.
    const double cycle = s.duration > 0.0f ? s.duration : infinity;
    const int64_t last_cycle =
        s.looping && std::isfinite(cycle) ? static_cast<int64_t>(std::floor(newest / cycle)) : 0;
    // Starting near `oldest` rather than at 0 keeps long runs cheap. With duration 2, lifetime 1.5
    // and age 5 in a looping effect, oldest is 3.5, so cycles 1 and 2 are tried: the burst at 2 is
    // too old, the one at 4 is drawn.
    int64_t burst_cycle =
        std::isfinite(cycle) ? std::max<int64_t>(0, static_cast<int64_t>(std::floor(oldest / cycle))) : 0;
    const double rate = s.rate > 0.0f ? s.rate : 0.0;
    int64_t k = rate > 0.0 ? std::max<int64_t>(0, static_cast<int64_t>(std::floor(oldest * rate))) : 0;
    const size_t cap = static_cast<size_t>(s.max_particles);

    while (out.size() < cap) {
        // An infinite cycle has a single burst, at 0; multiplying 0 by infinity would give NaN and
        // upset the comparisons below.
        const double burst_at = s.burst_count > 0 && burst_cycle <= last_cycle
                                    ? static_cast<double>(burst_cycle) * (std::isfinite(cycle) ? cycle : 0.0)
                                    : infinity;
        const double rate_at = rate > 0.0 ? static_cast<double>(k) / rate : infinity;
        if (rate_at > newest && burst_at > newest)
            break;
        if (burst_at <= rate_at) {
            if (burst_at > oldest && emitting_at(burst_at))
                for (int j = 0; j < s.burst_count && out.size() < cap; ++j)
                    emit(burst_at, burst_stream,
                         static_cast<uint64_t>(burst_cycle) * static_cast<uint64_t>(s.burst_count) +
                             static_cast<uint64_t>(j));
            ++burst_cycle;
        } else {
            if (rate_at > oldest && emitting_at(rate_at))
                emit(rate_at, rate_stream, static_cast<uint64_t>(k));
            ++k;
        }
    }
    return out;
}

} // namespace engine
