// Curve evaluation.
#include "engine/math/curve.h"

#include <algorithm>

namespace engine {

// Sorts keys once on construction, so that evaluate can binary-search for the two keys around a
// time and blend them with their tangents.
Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    // Equal tangents matching the slope make the cubic a straight line; equal times would divide
    // by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::ease_in_out(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float Curve::evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    // Written as a negation so that a NaN time reads the first key rather than past the last one.
    if (!(time > keys_.front().time))
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // The checks above leave `time` strictly inside the key range, so `next` is neither the first
    // key nor the end.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f)
        return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time, hence the factor `span`. For ease_in_out(0, 0, 2, 10) at 0.5,
    // s is 0.25 and h01 is 0.15625, giving 1.5625.
    return h00 * a.value + h10 * span * a.out_tangent + h01 * b.value + h11 * span * b.in_tangent;
}

} // namespace engine
