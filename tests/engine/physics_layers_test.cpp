// Layer names and masks: the project's table and masks built from names.
#include "engine/physics/layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LayerMask;
using engine::LayerTable;
using engine::project_layers;

TEST(LayerTable, HoldsTheProjectsNamesBothWays) {
    const struct {
        const char* name;
        int number;
    } cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Wall", 3}, {"Water", 4},
                 {"UI", 5},      {"Ball", 6},          {"Floor", 7},          {"Props", 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(project_layers().number_of(c.name), c.number) << c.name;
        EXPECT_EQ(project_layers().name_of(c.number), c.name) << c.number;
    }
}

TEST(LayerTable, UnknownNamesAndNumbersFindNothing) {
    EXPECT_EQ(project_layers().number_of("wall"), std::nullopt); // names are case-sensitive
    EXPECT_EQ(project_layers().number_of(""), std::nullopt);     // unnamed slots are not a name
    EXPECT_EQ(project_layers().name_of(9), "");
    EXPECT_EQ(project_layers().name_of(-1), "");
    EXPECT_EQ(project_layers().name_of(32), "");
}

TEST(LayerMask, IsBuiltFromNamesAndSkipsUnknownOnes) {
    EXPECT_EQ(LayerMask::from_names({"Ball", "Wall"}).bits, (1u << 6) | (1u << 3));
    EXPECT_EQ(LayerMask::from_names({"Floor"}).bits, 1u << 7);
    EXPECT_EQ(LayerMask::from_names({"Floor", "No Such Layer"}).bits, 1u << 7);
    EXPECT_EQ(LayerMask::from_names({}).bits, 0u);
    EXPECT_EQ(LayerMask::from_names(std::vector<std::string>{"Props", "Default"}).bits, (1u << 8) | 1u);
}

TEST(LayerMask, UsesTheTableItIsGiven) {
    LayerTable table;
    table.set_name(12, "Debris");
    table.set_name(40, "Nowhere"); // out of range: ignored
    EXPECT_EQ(LayerMask::from_names({"Debris"}, table).bits, 1u << 12);
    EXPECT_EQ(LayerMask::from_names({"Debris"}).bits, 0u);
}

TEST(LayerMask, ContainsOnlyItsLayers) {
    const LayerMask mask = LayerMask::from_names({"Ball", "Wall"});
    EXPECT_TRUE(mask.contains(3));
    EXPECT_TRUE(mask.contains(6));
    EXPECT_FALSE(mask.contains(7));
    EXPECT_FALSE(mask.contains(-1));
    EXPECT_FALSE(LayerMask::everything().contains(32));
    EXPECT_TRUE(LayerMask::everything().contains(31));
}

} // namespace
