// SpecialObjectType: what a slide ran into besides walls and balls.
#pragma once

#include <cstdint>

enum class SpecialObjectType : std::int32_t { None = 0, Obstacle = 1, DirectionSwitch = 2 };
