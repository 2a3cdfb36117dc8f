// MeshLooks: the names the render model carries for each mesh look.
#include "looks/MeshLooks.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/render/mesh_renderer.h"

namespace looks {
namespace {

// The render model knows a mesh that is not a built-in shape by a name; this table is the one
// place that spells them.
constexpr std::array<std::pair<MeshLook, std::string_view>, 6> names = {{
    {MeshLook::coin, "coin"},
    {MeshLook::chest_piece, "chest_piece"},
    {MeshLook::chest, "chest"},
    {MeshLook::arrow, "arrow"},
    {MeshLook::ball_piece, "ball_piece"},
    {MeshLook::spikes, "spikes"},
}};

} // namespace

void use_mesh(engine::MeshRenderer& renderer, MeshLook look) {
    for (const auto& [l, name] : names)
        if (l == look)
            renderer.set_named_mesh(std::string(name));
}

std::optional<MeshLook> mesh_look_of(const engine::MeshRenderer& renderer) {
    if (renderer.mesh() != engine::MeshShape::named)
        return std::nullopt;
    for (const auto& [look, name] : names)
        if (renderer.mesh_name() == name)
            return look;
    return std::nullopt;
}

} // namespace looks
