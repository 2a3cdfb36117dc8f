// TilemapExtensions: the ground layer's tiles counted and collected, rows by y and cells by x.
#include "util/TilemapExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small maps in memory and checks how the TilemapExtensions queries count, order and filter
// tiles. The two tile kinds add nothing to their base, so a typed query can tell them apart only
// by their C++ type. Each tile's name says where it was put, and Names turns a result into those
// names so that its order can be compared.
struct FloorTile : engine::Tile {
    using engine::Tile::Tile;
};
struct WallTile : engine::Tile {
    using engine::Tile::Tile;
};

std::vector<std::string> Names(const std::vector<std::shared_ptr<const FloorTile>>& tiles) {
    std::vector<std::string> names;
    for (const auto& tile : tiles)
        names.push_back(tile->name());
    return names;
}

TEST(TilemapExtensionsTest, OnlyTheLayerAtZeroIsCounted) {
    engine::Tilemap map;
    map.set_tile({0, 0, 1}, std::make_shared<FloorTile>("up"));
    map.set_tile({3, 2, 1}, std::make_shared<FloorTile>("up"));
    EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 0);
    EXPECT_TRUE(TilemapExtensions::GetTiles<FloorTile>(map).empty());
    map.set_tile({1, 1, 0}, std::make_shared<FloorTile>("ground"));
    EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 1);
    EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(engine::Tilemap{}), 0);
}

TEST(TilemapExtensionsTest, TilesComeRowByRowAndOnlyOfTheAskedKind) {
    engine::Tilemap map;
    // Placed out of order on purpose: the expected order cannot come from the order of insertion.
    map.set_tile({2, 1, 0}, std::make_shared<FloorTile>("x2y1"));
    map.set_tile({-1, 1, 0}, std::make_shared<FloorTile>("x-1y1"));
    map.set_tile({5, -3, 0}, std::make_shared<FloorTile>("x5y-3"));
    map.set_tile({0, -3, 0}, std::make_shared<WallTile>("wall"));
    map.set_tile({0, 0, 0}, std::make_shared<FloorTile>("cleared"));
    // Setting null clears the cell, so five cells were written but four tiles count.
    map.set_tile({0, 0, 0}, nullptr);

    // Origin, then size: x runs from -1 to 5, which is 7 cells, and y from -3 to 1, which is 5.
    EXPECT_EQ(map.cell_bounds(), (engine::BoundsInt{{-1, -3, 0}, {7, 5, 1}}));
    EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 4);
    EXPECT_EQ(Names(TilemapExtensions::GetTiles<FloorTile>(map)),
              (std::vector<std::string>{"x5y-3", "x-1y1", "x2y1"}));
    const auto walls = TilemapExtensions::GetTiles<WallTile>(map);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->name(), "wall");
    // Asking for the base type matches both kinds: three floor tiles and one wall.
    EXPECT_EQ(TilemapExtensions::GetTiles<engine::Tile>(map).size(), 4u);
}

} // namespace
