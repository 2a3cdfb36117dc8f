// Tilemap: tiles placed on integer grid cells, with the cell bounds that hold them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

// A box of cells: `position` is its lowest corner, `size` its extent on each axis (cells from
// position to position + size - 1).
struct BoundsInt {
    Vector3Int position;
    Vector3Int size;
    bool operator==(const BoundsInt&) const = default;
};

// A tile is a shared asset placed in any number of cells; kinds of tile derive from it.
class Tile {
public:
    Tile() = default;
    explicit Tile(std::string name) : name_(std::move(name)) {}
    virtual ~Tile() = default;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

using TilePtr = std::shared_ptr<const Tile>;

class Tilemap : public Component {
public:
    // The smallest box holding every placed tile; a size of (0, 0, 0) at the origin when there is none.
    BoundsInt cell_bounds() const;
    // The tile at `cell`, or nullptr.
    TilePtr tile_at(Vector3Int cell) const;
    bool has_tile(Vector3Int cell) const { return tiles_.contains(cell); }
    // Places `tile` at `cell`; nullptr clears the cell.
    void set_tile(Vector3Int cell, TilePtr tile);
    std::size_t tile_count() const { return tiles_.size(); }

private:
    std::unordered_map<Vector3Int, TilePtr> tiles_;
};

} // namespace engine
