// TilemapExtensions: the count of tiles on the ground layer.
#include "util/TilemapExtensions.h"

int TilemapExtensions::GetNumberOfTiles(const engine::Tilemap& tilemap) {
    int count = 0;
    Scan(tilemap, [&count](const engine::TilePtr&) { ++count; });
    return count;
}
