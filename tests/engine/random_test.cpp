// The random source's two sequences, pinned: runs, replays and generated levels depend on every number.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/run/random.h"

using namespace engine;

namespace {

std::vector<uint64_t> first_three(Random& random) {
    return {random.next_u64(), random.next_u64(), random.next_u64()};
}

TEST(RandomTest, EachSequenceGivesItsOwnNumbersForASeed) {
    struct Case {
        uint64_t seed;
        Random::Sequence sequence;
        std::vector<uint64_t> expected;
    };
    const Case cases[] = {
        // The published splitmix64 numbers for seed 0.
        {0,
         Random::Sequence::splitmix64,
         {0xe220a8397b1dcdafull, 0x6e789e6aa1b965f4ull, 0x06c45d188009454full}},
        // What `doubleroll-levels generate --seed 7` has always drawn.
        {7,
         Random::Sequence::splitmix64,
         {0x63cbe1e459320dd7ull, 0x044c3cd7f43c661cull, 0xe6984080bab12a02ull}},
        // The world's xorshift128+, seeded through splitmix64.
        {7,
         Random::Sequence::xorshift128plus,
         {0x99f7499fde2c6d8bull, 0x8fc826a5526d3506ull, 0x065fafe5b3a6a031ull}},
    };
    for (const Case& c : cases) {
        Random random(c.seed, c.sequence);
        EXPECT_EQ(first_three(random), c.expected) << "seed " << c.seed;
    }
    Random world_default(7);
    EXPECT_EQ(first_three(world_default), cases[2].expected) << "the world's sequence is the default";
}

TEST(RandomTest, ASeedStartsTheSameSequenceOver) {
    for (const Random::Sequence sequence :
         {Random::Sequence::xorshift128plus, Random::Sequence::splitmix64}) {
        Random random(7, sequence);
        const std::vector<uint64_t> first = first_three(random);
        random.set_seed(7);
        EXPECT_EQ(first_three(random), first);
    }
}

TEST(RandomTest, AWholeNumberRangeIsTheNextNumberModuloItsSpan) {
    // The level generator's boards rest on this: range(low, high) is low + next % (high - low).
    Random random(7, Random::Sequence::splitmix64);
    Random twin(7, Random::Sequence::splitmix64);
    for (const auto& [low, high] : std::vector<std::pair<int, int>>{{0, 1}, {8, 12}, {-3, 4}, {0, 25}}) {
        const uint64_t span = static_cast<uint64_t>(high - low);
        EXPECT_EQ(random.range(low, high), low + static_cast<int>(twin.next_u64() % span));
    }
    EXPECT_EQ(random.range(5, 5), 5) << "an empty range gives its low end";
}

} // namespace
