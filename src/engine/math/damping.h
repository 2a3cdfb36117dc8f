// Critically damped smoothing: a value that chases a moving target without overshoot or ringing.
#pragma once

#include <algorithm>

#include "engine/math/vector.h"

namespace engine {

// One step of `dt` seconds of a critically damped spring from `current` towards `target`, which
// it reaches in roughly `smooth_time` seconds (kept above 0.0001). `velocity` is the spring's state:
// keep it between calls, start it at zero. The exponential is a fitted rational approximation,
// exact enough for any frame step and never unstable. A step never carries past the target: it
// stops there with zero velocity. With `dt` of 0 or less nothing moves.
inline Vector3 damp_towards(Vector3 current, Vector3 target, Vector3& velocity, float smooth_time, float dt) {
    if (dt <= 0.0f)
        return current;
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    if (Vector3::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vector3{};
    }
    return output;
}

} // namespace engine
