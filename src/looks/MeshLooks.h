// MeshLooks: the game's own meshes, by a typed id; which one a mesh renderer draws.
#pragma once

#include <optional>

namespace engine {
class MeshRenderer;
}

namespace looks {

// Every mesh of the game that is not a built-in shape. Frontends build them with build_mesh.
enum class MeshLook {
    coin,        // a disc standing on its rim, its faces looking along -z and +z
    chest_piece, // a wooden block with a metal band: slots wood, band
    chest,       // a whole closed chest: slots box and lid, bands and lock
    arrow,       // a direction switch: slots the pad on the floor, the arrow along +z on it
    ball_piece,  // one eighth of a ball, filling the (+x, +y, +z) octant
    spikes,      // an obstacle's cluster of spikes on a base
};

// Has `renderer` draw `look`.
void use_mesh(engine::MeshRenderer& renderer, MeshLook look);
// The look `renderer` draws; none for a built-in shape or a mesh no look goes by.
std::optional<MeshLook> mesh_look_of(const engine::MeshRenderer& renderer);

} // namespace looks
