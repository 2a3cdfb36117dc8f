// TilemapExtensions: counting and collecting the tiles of a tilemap's ground layer.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/tilemap.h"

// Both scan the cells of the tilemap's cell bounds in the layer z = 0 only, rows by increasing y and
// cells by increasing x, whatever the bounds' z extent.
class TilemapExtensions {
public:
    static int GetNumberOfTiles(const engine::Tilemap& tilemap);

    // The tiles of kind T in scan order; tiles of other kinds are left out.
    template <class T>
    static std::vector<std::shared_ptr<const T>> GetTiles(const engine::Tilemap& tilemap) {
        std::vector<std::shared_ptr<const T>> out;
        Scan(tilemap, [&out](const engine::TilePtr& tile) {
            if (auto typed = std::dynamic_pointer_cast<const T>(tile))
                out.push_back(std::move(typed));
        });
        return out;
    }

private:
    template <class Visit>
    static void Scan(const engine::Tilemap& tilemap, Visit visit) {
        const engine::BoundsInt bounds = tilemap.cell_bounds();
        for (int y = bounds.position.y; y < bounds.position.y + bounds.size.y; ++y) {
            for (int x = bounds.position.x; x < bounds.position.x + bounds.size.x; ++x) {
                if (engine::TilePtr tile = tilemap.tile_at({x, y, 0}))
                    visit(tile);
            }
        }
    }
};
