// Juice: the short bursts of feedback the board's moments play: a merge's pop and a ball's shatter.
#pragma once

#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Juice {

// How hard a merge producing `value` pops, from 0.25 for a 4 to 1 for 2048 and above: the pop
// grows with each doubling.
float MergeStrength(std::int32_t value);

// The merged ball's pop: `body` (the ball's model, below its squash) swells and settles; a ring
// and a flash spread from `position` and sparks in `color` fly out, under `parent` (the board, so
// they go with it). Everything is gone by itself within 1.5 s of game time.
void PlayMerge(engine::Transform& body, engine::Vector3 position, engine::Color color, std::int32_t value,
               engine::Transform* parent);

// A broken ball's pieces (the rigid bodies below `broken`) fly apart from its centre, up and
// spinning, on top of whatever push they were given; chips in `color` scatter with them.
void Shatter(engine::SceneObject& broken, engine::Color color);

} // namespace Juice
