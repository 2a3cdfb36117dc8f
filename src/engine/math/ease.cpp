// The easing functions.
#include "engine/math/ease.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace engine {
namespace {

// Reshapes a progress value according to the chosen easing, and looks easings up by name.
// evaluate_ease settles both ends before its switch, so the formulas work only on progress
// strictly between 0 and 1. The bounce has its own helper because it is pieced together from
// several arcs.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

float out_bounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float evaluate_ease(Ease ease, float t) {
    // Pinning the ends clamps out-of-range progress and makes 0 and 1 exact: in_expo alone would
    // give 2^-10 at 0. It also keeps the square roots below from negative arguments.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
        case Ease::linear:
            return t;
        case Ease::in_quad:
            return t * t;
        case Ease::out_quad:
            return 1 - (1 - t) * (1 - t);
        case Ease::in_out_quad:
            // The second half mirrors the first, and both meet at 0.5. At t = 0.75 the power is
            // 0.5 squared, so the result is 1 - 0.125 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::in_cubic:
            return t * t * t;
        case Ease::out_cubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::in_out_cubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::in_sine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::out_sine:
            return std::sin(t * kPi / 2);
        case Ease::in_out_sine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::in_circ:
            return 1 - std::sqrt(1 - t * t);
        case Ease::out_circ:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::in_out_circ:
            // The split matters for more than shape: past 0.5 the first root would take a negative
            // argument.
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::in_expo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::out_expo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::in_out_expo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::in_back:
            // The subtracted square outweighs the cube early on, so the value dips below 0: about
            // -0.088 at t = 0.5.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::out_back: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::in_out_back: {
            // Each half is drawn at half height, so the larger constant keeps the overshoot near
            // 0.1, as in in_back.
            constexpr float c = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::out_bounce:
            return out_bounce(t);
    }
    // Reached only by a value that matches no enumerator, which then eases linearly.
    return t;
}

std::optional<Ease> ease_from_name(std::string_view name) {
    // Matching is exact and case-sensitive. A new easing needs an entry here as well as a case in
    // evaluate_ease; without the entry its name yields nothing.
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::linear},
        {"in_quad", Ease::in_quad},
        {"out_quad", Ease::out_quad},
        {"in_out_quad", Ease::in_out_quad},
        {"in_cubic", Ease::in_cubic},
        {"out_cubic", Ease::out_cubic},
        {"in_out_cubic", Ease::in_out_cubic},
        {"in_sine", Ease::in_sine},
        {"out_sine", Ease::out_sine},
        {"in_out_sine", Ease::in_out_sine},
        {"in_circ", Ease::in_circ},
        {"out_circ", Ease::out_circ},
        {"in_out_circ", Ease::in_out_circ},
        {"in_expo", Ease::in_expo},
        {"out_expo", Ease::out_expo},
        {"in_out_expo", Ease::in_out_expo},
        {"in_back", Ease::in_back},
        {"out_back", Ease::out_back},
        {"in_out_back", Ease::in_out_back},
        {"out_bounce", Ease::out_bounce},
    };
    for (const auto& [n, e] : names)
        if (name == n)
            return e;
    return std::nullopt;
}

} // namespace engine
