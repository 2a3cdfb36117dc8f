// ScalePunch: the swell's curve and its frames.
#include "presentation/ScalePunch.h"

#include <cmath>

#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

float ScalePunch::ScaleAt(float elapsed, float amount, float duration) {
    if (elapsed <= 0.0f || elapsed >= duration || duration <= 0.0f)
        return 1.0f;
    // A damped swing: up fast, a small dip below, settled at the end.
    const float u = elapsed / duration;
    return 1.0f + amount * std::sin(u * 3.14159265f * 1.5f) * (1.0f - u) * (1.0f - u) * 1.6f;
}

void ScalePunch::Punch(float amount, float duration) {
    Amount = amount;
    Duration = duration;
    _elapsed = 0.0f;
    set_enabled(true);
}

void ScalePunch::on_update() {
    _elapsed += engine::time().delta();
    const float s = ScaleAt(_elapsed, Amount, Duration);
    transform().set_local_scale({s, s, s});
    if (_elapsed >= Duration)
        set_enabled(false);
}
