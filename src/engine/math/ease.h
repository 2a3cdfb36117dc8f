// The standard easing functions, each mapping progress t in [0, 1] to [0, 1] (back and elastic overshoot).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    linear,
    in_quad,
    out_quad,
    in_out_quad,
    in_cubic,
    out_cubic,
    in_out_cubic,
    in_sine,
    out_sine,
    in_out_sine,
    in_circ,
    out_circ,
    in_out_circ,
    in_expo,
    out_expo,
    in_out_expo,
    in_back,
    out_back,
    in_out_back,
    out_bounce,
};

// Tweens ease with out-quad unless told otherwise.
inline constexpr Ease default_ease = Ease::out_quad;

float evaluate_ease(Ease ease, float t);
std::optional<Ease> ease_from_name(std::string_view name);

} // namespace engine
