// The shared random source: seedable and the same on every compiler and build type.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/vector.h"

namespace engine {

class Random {
public:
    // 64-bit numbers a program brings of its own (the sequence its files were made with, say), drawn
    // in place of the world's: called once for each number.
    using Source = std::function<uint64_t()>;

    // The world's numbers: xorshift128+ seeded through splitmix64.
    explicit Random(uint64_t seed = 1) { set_seed(seed); }
    explicit Random(Source source) : source_(std::move(source)) {}
    // Starts the world's numbers over from `seed`, in place of a brought source.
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
    Source source_;
    uint64_t state_[2] = {};
};

} // namespace engine
