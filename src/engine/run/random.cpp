// xorshift128+ seeded through splitmix64 (small, fast and identical everywhere), or a brought source.
#include "engine/run/random.h"

namespace engine {
namespace {

// Turns a seed, or a brought source, into integers, floats and points. Each draw goes through
// next_u64(), so the order and number of calls decide later results. splitmix64() advances its
// argument, so set_seed() gets two different words from one seed, never the all-zero state that
// xorshift cannot leave.
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

void Random::set_seed(uint64_t seed) {
    source_ = nullptr;
    uint64_t s = seed;
    state_[0] = splitmix64(s);
    state_[1] = splitmix64(s);
}

uint64_t Random::next_u64() {
    if (source_)
        return source_();
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

int Random::range(int low, int high) {
    if (high <= low)
        return low;
    // Widened to 64 bits so the difference cannot overflow int. For [-3, 4) the span is 7, and a
    // draw of 10 gives -3 + 3 = 0.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
    return static_cast<int>(low + static_cast<int64_t>(next_u64() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    return static_cast<float>(next_u64() >> 40) / 16777215.0f;
}

float Random::range(float low, float high) {
    return low + (high - low) * value();
}

Vector3 Random::inside_unit_sphere() {
    for (;;) {
        const Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.length_squared() <= 1.0f)
            return p;
    }
}

} // namespace engine
