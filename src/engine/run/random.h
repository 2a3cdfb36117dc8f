// The shared random source: seedable and the same on every compiler and build type.
#pragma once

#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { set_seed(seed); }
    void set_seed(uint64_t seed);

    // An integer in [low, high); low when high <= low.
    int range(int low, int high);
    // A float in [low, high], both ends included.
    float range(float low, float high);
    // A float in [0, 1].
    float value();
    // A point inside the sphere of radius 1.
    Vector3 inside_unit_sphere();

    uint64_t next_u64();

private:
    uint64_t state_[2] = {};
};

} // namespace engine
