// Emergencies: what a world had to stand in for because a part of its scene was missing.
#pragma once

#include <string>
#include <vector>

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
// What `world` has stood in for, in the order first met.
std::vector<std::string> In(const engine::World& world);

} // namespace Emergencies
