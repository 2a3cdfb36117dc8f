// The shared random source: seedable and the same on every compiler and build type.
#pragma once

#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

class Random {
public:
    // Which numbers a seed gives. The world draws xorshift128+; the level generator draws plain
    // splitmix64, the sequence its boards were always made with, so a seed still makes the same board.
    enum class Sequence : uint8_t { xorshift128plus, splitmix64 };

    explicit Random(uint64_t seed = 1, Sequence sequence = Sequence::xorshift128plus) : sequence_(sequence) {
        set_seed(seed);
    }
    // Starts the sequence over from `seed`; the kind of sequence stays.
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
    Sequence sequence_ = Sequence::xorshift128plus;
    uint64_t state_[2] = {};
};

} // namespace engine
