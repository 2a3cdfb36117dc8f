// ParticleLooks: each look's emission and each use's, and the names configurations call them by.
#include "looks/ParticleLooks.h"

#include <array>
#include <cstddef>
#include <utility>

namespace looks {

namespace {

// A measure that may grow with a merge's strength: `at_rest + per_strength * strength`. Every other
// use has no strength, so it gets `at_rest`.
struct Grows {
    float at_rest = 0.0f;
    float per_strength = 0.0f;

    float at(float strength) const { return at_rest + per_strength * strength; }
};

// A particle count that may grow the same way; its growth is cut to whole particles.
struct GrowsCount {
    int at_rest = 0;
    float per_strength = 0.0f;

    int at(float strength) const { return at_rest + static_cast<int>(per_strength * strength); }
};

// The colours a particle is born with and fades to: fixed ones, or the source ball's, taken
// `lighter` of the way to white, born with `alpha` (its own when negative) and fading to clear.
struct Paint {
    bool of_ball = false;
    engine::Color from{};
    engine::Color to{};
    float lighter = 0.0f;
    float alpha = -1.0f;
};

constexpr Paint Fixed(engine::Color from, engine::Color to) {
    return {false, from, to};
}
constexpr Paint BallFading(float lighter, float alpha = -1.0f) {
    return {true, {}, {}, lighter, alpha};
}

constexpr engine::Color kWhite = engine::Color::white();
constexpr engine::Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Paint kWhiteFading = Fixed(kWhite, kClearWhite);
// The confetti's shader colours each piece itself; white keeps its colours as they are.
constexpr Paint kConfettiWhite = Fixed(kWhite, kWhite);
constexpr Paint kChestGold = Fixed({1.0f, 0.8f, 0.25f, 1.0f}, {1.0f, 0.6f, 0.1f, 0.0f});
constexpr Paint kMotes = Fixed({1.0f, 1.0f, 1.0f, 0.35f}, kClearWhite);
constexpr Paint kDust = Fixed({1.0f, 1.0f, 1.0f, 0.45f}, kClearWhite);

// A seed that follows the merged value: two merges to the same value spark alike.
constexpr std::uint32_t kSeedPerValue = 0;

// One emission, a row of the tables below (the fields are ParticleSettings' own): when and how
// many particles come and what colours they wear, then how each one moves and grows.
struct Emission {
    ParticleLook look;
    float duration;
    bool looping;
    float rate;
    GrowsCount burst;
    Paint paint;
    std::uint32_t seed;

    Grows speed;
    Grows size_from;
    Grows size_to;
    Grows lifetime;
    float gravity;
    float spread;
    float radius;
};

using enum ParticleLook;

// clang-format off
// Each look's own emission, in the order of ParticleLook (a dot's is the engine's plain effect).
constexpr std::array kLookEmissions = {
    //        look         duration loop   rate   burst  paint           seed
    //                     speed    size from  size to  lifetime gravity spread  radius
    Emission{dot,          1.0f,    false, 10.0f, {0},   kWhiteFading,   1,
                           {2.0f},  {0.2f},    {0.2f},  {1.0f},  0.0f,   30.0f,  0.0f},
    Emission{splash,       0.5f,    false, 0.0f,  {24},  kWhiteFading,   1,
                           {4.0f},  {0.15f},   {0.05f}, {0.6f},  1.0f,   60.0f,  0.0f},
    Emission{chest_burst,  0.5f,    false, 0.0f,  {40},  kChestGold,     1,
                           {6.0f},  {0.2f},    {0.08f}, {0.8f},  1.2f,   80.0f,  0.0f},
    Emission{confetti,     1.0f,    true,  60.0f, {0},   kConfettiWhite, 1,
                           {7.0f},  {0.18f},   {0.18f}, {2.5f},  0.4f,   25.0f,  0.5f},
    Emission{background,   5.0f,    true,  6.0f,  {0},   kMotes,         1,
                           {0.3f},  {0.3f},    {0.5f},  {6.0f},  0.0f,   180.0f, 8.0f},
    Emission{merge,        0.3f,    false, 0.0f,  {12},  kWhiteFading,   1,
                           {3.0f},  {0.12f},   {0.0f},  {0.4f},  0.0f,   180.0f, 0.0f},
};

// Each use's emission, in the order of ParticleUse. A pair {a, b} grows with a merge's strength.
constexpr std::array kUseEmissions = {
    //        look       duration loop   rate   burst           paint                    seed
    //                   speed          size from      size to       lifetime       gravity spread radius
    // merge_ring
    Emission{merge,      0.3f,    false, 0.0f,  {1},            BallFading(0.3f),        1,
                         {0.0f},        {1.0f},        {2.6f, 1.8f}, {0.4f, 0.15f}, 0.0f,   0.0f,  0.0f},
    // merge_flash: white would vanish on the pale floor, so it glows in the ball's colour
    Emission{dot,        0.1f,    false, 0.0f,  {1},            BallFading(0.45f, 0.8f), 1,
                         {0.0f},        {1.4f, 0.8f},  {2.2f, 1.2f}, {0.22f},       0.0f,   30.0f, 0.0f},
    // merge_sparks
    Emission{splash,     0.2f,    false, 0.0f,  {14, 26.0f},    BallFading(0.0f),        kSeedPerValue,
                         {3.5f, 3.0f},  {0.22f, 0.1f}, {0.02f},      {0.45f, 0.2f}, 0.8f,   75.0f, 0.3f},
    // shatter_chips
    Emission{splash,     0.2f,    false, 0.0f,  {36},           BallFading(0.0f),        1,
                         {5.0f},        {0.14f},       {0.05f},      {0.8f},        1.4f,   70.0f, 0.35f},
    // shatter_dust
    Emission{dot,        0.1f,    false, 0.0f,  {8},            kDust,                   1,
                         {1.2f},        {0.5f},        {1.1f},       {0.5f},        0.0f,   90.0f, 0.0f},
    // confetti_left, confetti_right: two fountains, each raining pieces of its own
    Emission{confetti,   1.0f,    true,  45.0f, {40},           kConfettiWhite,          11,
                         {7.5f},        {0.18f},       {0.18f},      {2.4f},        0.6f,   20.0f, 0.5f},
    Emission{confetti,   1.0f,    true,  45.0f, {40},           kConfettiWhite,          23,
                         {7.5f},        {0.18f},       {0.18f},      {2.4f},        0.6f,   20.0f, 0.5f},
};
// clang-format on

static_assert(kLookEmissions.size() == static_cast<std::size_t>(ParticleLook::merge) + 1);
static_assert(kUseEmissions.size() == static_cast<std::size_t>(ParticleUse::confetti_right) + 1);

constexpr std::pair<std::string_view, ParticleLook> kLookNames[] = {{"splash", splash},
                                                                    {"chest_burst", chest_burst},
                                                                    {"confetti", confetti},
                                                                    {"background", background},
                                                                    {"merge", merge}};

engine::Color Lighter(engine::Color c, float towardsWhite) {
    return {c.r + (1.0f - c.r) * towardsWhite, c.g + (1.0f - c.g) * towardsWhite,
            c.b + (1.0f - c.b) * towardsWhite, c.a};
}

void PaintWith(engine::ParticleSettings& s, const Paint& paint, engine::Color ball) {
    if (!paint.of_ball) {
        s.start_color = paint.from;
        s.end_color = paint.to;
        return;
    }
    const engine::Color lit = paint.lighter > 0.0f ? Lighter(ball, paint.lighter) : ball;
    s.start_color = paint.alpha >= 0.0f ? lit.with_alpha(paint.alpha) : lit;
    s.end_color = lit.with_alpha(0.0f);
}

engine::ParticleSettings Emit(const Emission& e, const ParticleSource& source) {
    const float strength = source.strength;
    engine::ParticleSettings s;
    s.look = static_cast<int>(e.look);
    PaintWith(s, e.paint, source.color);
    s.duration = e.duration;
    s.looping = e.looping;
    s.rate = e.rate;
    s.burst_count = e.burst.at(strength);
    s.start_speed = e.speed.at(strength);
    s.start_size = e.size_from.at(strength);
    s.end_size = e.size_to.at(strength);
    s.start_lifetime = e.lifetime.at(strength);
    s.gravity = e.gravity;
    s.spread_degrees = e.spread;
    s.shape_radius = e.radius;
    s.seed = e.seed == kSeedPerValue ? static_cast<std::uint32_t>(source.value) * 2654435761u : e.seed;
    return s;
}

} // namespace

engine::ParticleSettings particle_settings(ParticleLook look) {
    return Emit(kLookEmissions.at(static_cast<std::size_t>(look)), {});
}

engine::ParticleSettings particle_settings(ParticleUse use, const ParticleSource& source) {
    return Emit(kUseEmissions.at(static_cast<std::size_t>(use)), source);
}

std::optional<ParticleLook> particle_look_named(std::string_view name) {
    for (const auto& [lookName, look] : kLookNames)
        if (lookName == name)
            return look;
    return std::nullopt;
}

ParticleLook particle_look_of(const engine::ParticleSettings& settings) {
    const bool known = settings.look >= 0 && static_cast<std::size_t>(settings.look) < kLookEmissions.size();
    return known ? static_cast<ParticleLook>(settings.look) : ParticleLook::dot;
}

// True for confetti alone; a new look gives false unless it is added here.
bool draws_over_interface(ParticleLook look) {
    return look == ParticleLook::confetti;
}

} // namespace looks
