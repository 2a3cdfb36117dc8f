// CollectionsExtensions: random picks with exclusions and limits, avoiding the last pick, shuffling, filling.
#include "util/CollectionsExtensions.h"

#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "util/WorldFixture.h"

namespace {

class CollectionsExtensionsTest : public WorldFixture {
protected:
    // The world's source has drawn nothing since `twin` was made with its seed, when both agree.
    static bool NothingDrawnSinceStart(engine::Random& twin) {
        // The check itself takes one number from each source, so it leaves them in step with each
        // other but no longer at their start.
        return engine::random().next_u64() == twin.next_u64();
    }
};

TEST_F(CollectionsExtensionsTest, RandomElementReachesEveryElementOfArraysAndCountedCollections) {
    const std::vector<int> table = {10, 20, 30};
    // A list and a set have no indexing, so these picks cover collections that can only be walked,
    // beside the vector that can be indexed.
    const std::list<std::string> names = {"a", "b", "c"};
    const std::set<int> set = {7, 8, 9};
    std::set<int> seenTable, seenSet;
    std::set<std::string> seenNames;
    // With three even choices, the chance that a given element is missed in 300 picks is
    // (2/3)^300, which is practically nil.
    for (int i = 0; i < 300; ++i) {
        seenTable.insert(CollectionsExtensions::RandomElement(table));
        seenNames.insert(CollectionsExtensions::RandomElement(names));
        seenSet.insert(CollectionsExtensions::RandomElement(set));
    }
    EXPECT_EQ(seenTable, (std::set<int>{10, 20, 30}));
    EXPECT_EQ(seenNames, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(seenSet, (std::set<int>{7, 8, 9}));
}

TEST_F(CollectionsExtensionsTest, RandomElementLimitedNeverGivesAnExcludedElement) {
    const std::vector<int> table = {1, 2, 3, 4};
    const std::vector<int> excluded = {2, 4};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(CollectionsExtensions::RandomElementLimited(table, excluded));
    EXPECT_EQ(seen, (std::set<int>{1, 3}));
}

TEST_F(CollectionsExtensionsTest, RandomElementLimitedRefusesAnExclusionListThatCouldNeverEnd) {
    struct Case {
        const char* why;
        std::vector<int> table;
        std::vector<int> excluded;
    };
    // Two rules are covered. An exclusion list at least as long as the table is refused by length
    // alone, even when it excludes nothing, as 7 8 9 against 1 2 3. A shorter one is refused when
    // no element would remain: 5 6 has two entries against the four of 5 5 6 6, yet leaves none.
    const std::vector<Case> cases = {
        {"as many entries as elements, none of them in the table", {1, 2, 3}, {7, 8, 9}},
        {"more entries than elements", {1, 2}, {1, 2, 3}},
        {"an empty table", {}, {}},
        {"fewer entries that still exclude every distinct element", {5, 5, 6, 6}, {5, 6}},
        {"a shorter list naming the one element of the table", {4, 4, 4}, {4}},
    };
    for (const Case& c : cases) {
        // The failure line is reached only if the call returns. An exception of another type is
        // not caught here and fails the test as well.
        try {
            CollectionsExtensions::RandomElementLimited(c.table, c.excluded);
            ADD_FAILURE() << "no exception: " << c.why;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "lista excludowanych elementów za duża, możliwa nieśkończona pętla")
                << c.why;
        }
    }
    // With one element left the search ends on it.
    EXPECT_EQ(CollectionsExtensions::RandomElementLimited(std::vector<int>{5, 5, 6, 6}, std::vector<int>{5}),
              6);
}

TEST_F(CollectionsExtensionsTest, RandomElementLimitedToTheFirstElements) {
    const std::vector<char> table = {'a', 'b', 'c', 'd', 'e'};
    std::set<char> seen;
    // An integer as second argument is a limit, not an exclusion: 2 allows indices 0 and 1 only,
    // and 1 leaves just the first element.
    for (int i = 0; i < 300; ++i)
        seen.insert(CollectionsExtensions::RandomElementLimited(table, 2));
    EXPECT_EQ(seen, (std::set<char>{'a', 'b'}));
    EXPECT_EQ(CollectionsExtensions::RandomElementLimited(table, 1), 'a');
}

TEST_F(CollectionsExtensionsTest, RandomOtherElementNeverRepeatsTheLastIndex) {
    const std::vector<std::string> one = {"only"};
    // The index goes in as the last pick and comes out as the new one, with -1 for no pick yet. A
    // table of one element has no other to offer, so its element is returned and the index stays
    // as it was.
    int index = -1;
    EXPECT_EQ(CollectionsExtensions::RandomOtherElement(one, index), "only");
    EXPECT_EQ(index, -1);

    const std::vector<int> three = {100, 101, 102};
    std::set<int> seen;
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        // The old index is saved because the call overwrites `last`. On the first round it is -1,
        // which no pick can equal, so the check holds from the start.
        const int previous = last;
        const int value = CollectionsExtensions::RandomOtherElement(three, last);
        EXPECT_EQ(value, three[last]);
        EXPECT_NE(last, previous);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CollectionsExtensionsTest, ShuffleKeepsTheElementsAndDrawsNothingForShortLists) {
    // The twin must be seeded like the world's source and made before anything is drawn, or the
    // comparison below means nothing.
    engine::Random twin(1);
    std::vector<int> empty;
    std::vector<int> single = {42};
    // Shuffle works in place and returns the very list it was given, even when empty.
    EXPECT_EQ(&CollectionsExtensions::Shuffle(empty), &empty);
    CollectionsExtensions::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{42});
    EXPECT_TRUE(NothingDrawnSinceStart(twin));

    std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
    bool moved = false;
    // A fair shuffle may leave the order unchanged, so one differing result in five is enough. The
    // list is not reset between rounds; sorting a copy shows that no element was lost or doubled.
    for (int i = 0; i < 5; ++i) {
        CollectionsExtensions::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        moved = moved || list != sorted;
    }
    EXPECT_TRUE(moved);
}

TEST_F(CollectionsExtensionsTest, ShuffleDrawsFromTheBackAsFisherYates) {
    // n = 3: k = r(3) swaps with index 2, then k = r(2) swaps with index 1.
    engine::Random twin(1);
    std::vector<int> expected = {0, 1, 2};
    // The index is drawn before n goes down, so k may equal the new n and the element then stays
    // in place. The loop stops at n = 1: three elements take two draws. Shuffle must draw the same
    // ranges in the same order, or the two lists part.
    for (int n = 3; n > 1;) {
        const int k = twin.range(0, n);
        --n;
        std::swap(expected[k], expected[n]);
    }
    std::vector<int> list = {0, 1, 2};
    CollectionsExtensions::Shuffle(list);
    EXPECT_EQ(list, expected);
}

TEST_F(CollectionsExtensionsTest, FillWithSetsEveryElement) {
    std::vector<int> table(7, 3);
    // The length stays seven; only the values change.
    CollectionsExtensions::FillWith(table, -1);
    EXPECT_EQ(table, std::vector<int>(7, -1));
}

} // namespace
