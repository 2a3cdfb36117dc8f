// Keyframed curves: cubic Hermite segments between keys, held flat outside the first and last key.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float in_tangent = 0.0f;
    float out_tangent = 0.0f;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static Curve linear(float t0, float v0, float t1, float v1);
    // An S-shaped curve with flat ends from (t0, v0) to (t1, v1).
    static Curve ease_in_out(float t0, float v0, float t1, float v1);

    // An empty curve evaluates to 0.
    float evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_; // sorted by time
};

} // namespace engine
