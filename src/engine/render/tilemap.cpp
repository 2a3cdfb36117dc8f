// Tilemap: placing tiles and measuring the cells they cover.
#include "engine/render/tilemap.h"

#include <algorithm>

namespace engine {

// Keeps tiles keyed by cell and measures their bounding box by scanning all the keys on each call.
BoundsInt Tilemap::cell_bounds() const {
    if (tiles_.empty())
        return {};
    // Starts from an occupied cell; starting from zero would stretch the box to include the
    // origin.
    auto it = tiles_.begin();
    Vector3Int low = it->first;
    Vector3Int high = it->first;
    for (; it != tiles_.end(); ++it) {
        const Vector3Int& c = it->first;
        low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
    }
    // Both ends count: x from -2 to 3 is 6 wide.
    return {low, {high.x - low.x + 1, high.y - low.y + 1, high.z - low.z + 1}};
}

TilePtr Tilemap::tile_at(Vector3Int cell) const {
    const auto it = tiles_.find(cell);
    return it == tiles_.end() ? nullptr : it->second;
}

void Tilemap::set_tile(Vector3Int cell, TilePtr tile) {
    // A null tile erases its key, because cell_bounds() would still count a key that holds
    // nothing.
    if (tile)
        tiles_[cell] = std::move(tile);
    else
        tiles_.erase(cell);
}

} // namespace engine
