// BoardTrace: the board's moments (swipes, slides, merges, hits, chests, coins) as game trace events.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "level/LevelData.h"

// Two of these are the trace's own contract (docs/TRACE.md): move and slide_end, and merge's value.
//   move      {dir: "forward" | "back" | "left" | "right"}   when a slide starts
//   slide_end {outcome: "merge" | "wall" | "switch" | "obstacle", cell: [x, z], value}
// The rest tell tests more about the board and are left out of the --trace output:
//   swipe   {dir, action: "move" | "queued" | "dropped"}
//   slide   {dir, from: [x, z], to: [x, z], hit: "merge" | "wall" | "ball" | "switch" | "obstacle"}
//   merge   {value, at: [x, z]}
//   wall_hit {at: [x, z]}
//   turn    {dir, at: [x, z]}
//   break   {at: [x, z]}
//   chest   {at: [x, z], coins}
//   coin_pickup {event: "collected" | "counted"}
// Cells are world x and z, whole numbers on the board.
namespace BoardTrace {

// "up", "down", "left", "right" for the four board directions, else "(x, z)".
std::string DirectionName(engine::Vector3 direction);
// The move event's word for a board direction: "forward", "back", "left", "right".
const char* MoveWord(LevelDirection direction);

void Swipe(engine::Vector3 direction, std::string_view action);
void Slide(engine::Vector3 direction, engine::Vector3 from, engine::Vector3 to, std::string_view hit);
void Move(engine::Vector3 direction);
// `value` is the moving ball's value once the slide's outcome has taken effect.
void SlideEnd(std::string_view outcome, engine::Vector3 cell, int value);
void Merge(int value, engine::Vector3 at);
void WallHit(engine::Vector3 at);
void Turn(engine::Vector3 direction, engine::Vector3 at);
void Break(engine::Vector3 at);
void Chest(engine::Vector3 at, int coins);
void Coin(std::string_view event);

} // namespace BoardTrace
