// Layer names and masks: a table filled by its user, and masks built from its names.
#include "engine/physics/layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LayerMask;
using engine::LayerTable;

// Checks that layer names and slot numbers find each other and that masks built from names hold
// the right bits. The sample table names both end slots, 0 and 31, and leaves gaps between, so
// lookups can be tried on named, unnamed and out-of-range slots. Each test builds its own table,
// so no change carries over to another test.
LayerTable sample_table() {
    LayerTable table;
    table.set_name(0, "Base");
    table.set_name(3, "Wall");
    table.set_name(6, "Ball");
    table.set_name(7, "Floor");
    table.set_name(31, "Last");
    return table;
}

TEST(LayerTable, StartsUnnamedAndFindsWhatItIsGivenBothWays) {
    const LayerTable empty;
    for (int i = 0; i < LayerTable::slot_count; ++i)
        EXPECT_EQ(empty.name_of(i), "") << i;
    EXPECT_EQ(empty.number_of("Wall"), std::nullopt);

    const LayerTable table = sample_table();
    const struct {
        const char* name;
        int number;
    } cases[] = {{"Base", 0}, {"Wall", 3}, {"Ball", 6}, {"Floor", 7}, {"Last", 31}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.number_of(c.name), c.number) << c.name;
        EXPECT_EQ(table.name_of(c.number), c.name) << c.number;
    }
}

TEST(LayerTable, UnknownNamesAndNumbersFindNothing) {
    LayerTable table = sample_table();
    table.set_name(40, "Nowhere"); // out of range: ignored
    table.set_name(-1, "Nowhere");
    // Looked up after both out-of-range writes, so a miss shows that neither landed in a slot.
    EXPECT_EQ(table.number_of("Nowhere"), std::nullopt);
    EXPECT_EQ(table.number_of("wall"), std::nullopt); // names are case-sensitive
    EXPECT_EQ(table.number_of(""), std::nullopt);     // unnamed slots are not a name
    EXPECT_EQ(table.name_of(9), "");
    EXPECT_EQ(table.name_of(-1), "");
    EXPECT_EQ(table.name_of(32), "");
}

// Slots 6 and 12 both hold the name; 6 is found although 12 was written later.
TEST(LayerTable, ADuplicateNameFindsTheLowestSlot) {
    LayerTable table = sample_table();
    table.set_name(12, "Ball");
    EXPECT_EQ(table.number_of("Ball"), 6);
}

TEST(LayerMask, IsBuiltFromTheTablesNamesAndSkipsUnknownOnes) {
    const LayerTable table = sample_table();
    // Layer n is bit n, so slots 6 and 3 give 64 + 8 = 72, whatever the order of the names.
    EXPECT_EQ(LayerMask::from_names({"Ball", "Wall"}, table).bits, (1u << 6) | (1u << 3));
    EXPECT_EQ(LayerMask::from_names({"Floor"}, table).bits, 1u << 7);
    EXPECT_EQ(LayerMask::from_names({"Floor", "No Such Layer"}, table).bits, 1u << 7);
    EXPECT_EQ(LayerMask::from_names({}, table).bits, 0u);
    EXPECT_EQ(LayerMask::from_names(std::vector<std::string>{"Last", "Base"}, table).bits, (1u << 31) | 1u);
    EXPECT_EQ(LayerMask::from_names({"Ball"}, LayerTable{}).bits, 0u);
}

TEST(LayerMask, ContainsOnlyItsLayers) {
    const LayerMask mask = LayerMask::from_names({"Ball", "Wall"}, sample_table());
    EXPECT_TRUE(mask.contains(3));
    EXPECT_TRUE(mask.contains(6));
    EXPECT_FALSE(mask.contains(7));
    // Shifting by a negative count or by the full width is undefined in C++, so numbers outside 0
    // to 31 must be answered without a shift.
    EXPECT_FALSE(mask.contains(-1));
    EXPECT_FALSE(LayerMask::everything().contains(32));
    EXPECT_TRUE(LayerMask::everything().contains(31));
}

} // namespace
