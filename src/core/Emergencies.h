// Emergencies: what a world had to stand in for because a part of its scene was missing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/template.h"

namespace engine {
class World;
}

// A missing singleton is replaced by an emergency object, and a missing template leaves its piece
// unmade; the game plays on through both, saying nothing. The Main scene and the assets
// configuration provide every one the game reaches, so either is a mistake in putting the game
// together, not in outside data: the world notes each, and the soak (and any test that wants to)
// fails on a world that had any.
namespace Emergencies {

// Notes `what` in the current world (once per distinct text); nothing without a world.
void Record(const std::string& what);
// Whether `piece` (the assets configuration's template named `name`) is there; a missing one is
// noted as "no <name> in the assets configuration", and its caller leaves the piece unmade.
bool Present(const engine::TemplatePtr& piece, std::string_view name);
// What `world` has stood in for, in the order first met.
std::vector<std::string> In(const engine::World& world);

} // namespace Emergencies
