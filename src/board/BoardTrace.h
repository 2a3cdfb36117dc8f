// BoardTrace: the board's moments (swipes, slides, merges, hits, chests, coins) as game trace events.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/vector.h"

// Event names and fields are read by tests and the level tool's replays:
//   swipe   {dir, action: "move" | "queued" | "dropped"}
//   slide   {dir, from: [x, z], to: [x, z], hit: "merge" | "wall" | "ball" | "switch" | "obstacle"}
//   merge   {value, at: [x, z]}
//   wall_hit {at: [x, z]}
//   turn    {dir, at: [x, z]}
//   break   {at: [x, z]}
//   chest   {at: [x, z], coins}
//   coin    {event: "collected" | "counted"}
// Cells are world x and z, whole numbers on the board.
namespace BoardTrace {

// "up", "down", "left", "right" for the four board directions, else "(x, z)".
std::string DirectionName(engine::Vector3 direction);

void Swipe(engine::Vector3 direction, std::string_view action);
void Slide(engine::Vector3 direction, engine::Vector3 from, engine::Vector3 to, std::string_view hit);
void Merge(int value, engine::Vector3 at);
void WallHit(engine::Vector3 at);
void Turn(engine::Vector3 direction, engine::Vector3 at);
void Break(engine::Vector3 at);
void Chest(engine::Vector3 at, int coins);
void Coin(std::string_view event);

}  // namespace BoardTrace
