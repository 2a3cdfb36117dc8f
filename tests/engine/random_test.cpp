// The random source, pinned: runs and replays depend on every number; a program may bring its own.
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

TEST(RandomTest, ASeedGivesTheWorldsNumbers) {
    // The world's xorshift128+, seeded through splitmix64.
    Random random(7);
    EXPECT_EQ(first_three(random),
              (std::vector<uint64_t>{0x99f7499fde2c6d8bull, 0x8fc826a5526d3506ull, 0x065fafe5b3a6a031ull}));
    Random fallback;
    Random one(1);
    EXPECT_EQ(first_three(fallback), first_three(one)) << "seed 1 when none is given";
}

TEST(RandomTest, ASeedStartsTheSameSequenceOverAndReplacesABroughtSource) {
    Random random(7);
    const std::vector<uint64_t> first = first_three(random);
    random.set_seed(7);
    EXPECT_EQ(first_three(random), first);
    Random brought([] { return uint64_t{5}; });
    brought.set_seed(7);
    EXPECT_EQ(first_three(brought), first);
}

TEST(RandomTest, ABroughtSourceIsDrawnAndAWholeNumberRangeIsTheNextNumberModuloItsSpan) {
    // A program's own sequence (the level generator's boards rest on this): every draw is the
    // source's next number, and range(low, high) is low + next % (high - low).
    uint64_t counter = 1000;
    Random random([&counter] { return counter++; });
    EXPECT_EQ(random.next_u64(), 1000u);
    for (const auto& [low, high] : std::vector<std::pair<int, int>>{{0, 1}, {8, 12}, {-3, 4}, {0, 25}}) {
        const uint64_t next = counter;
        EXPECT_EQ(random.range(low, high), low + static_cast<int>(next % static_cast<uint64_t>(high - low)));
    }
    EXPECT_EQ(random.range(5, 5), 5) << "an empty range gives its low end";
}

} // namespace
