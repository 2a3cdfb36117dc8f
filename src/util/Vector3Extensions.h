// Vector3Extensions: a random value from a range, snapping to grid cells, and flattening onto the ground.
#pragma once

#include "engine/math/vector.h"

class Vector3Extensions {
public:
    // A uniform float in [v.x, v.y], both ends included, from the shared random source.
    static float Random(engine::Vector2 v);
    // Each component rounded to the nearest integer, halves to the even one (2.5 → 2, -3.5 → -4).
    static engine::Vector3Int RoundVector3ToInt(engine::Vector3 v);
    // Like RoundVector3ToInt, but on x and z a position more than half a cell away from `prevTilePos`
    // is first pulled back towards it by `minOffset`, so the cell changes only once the next boundary
    // is passed by more than that. y takes no offset.
    static engine::Vector3Int RoundVector3ToIntWithMinOffset(engine::Vector3 v,
                                                             engine::Vector3Int prevTilePos, float minOffset);
    // (x, 0, z)
    static engine::Vector3 noY(engine::Vector3 vector);
    // (x, 0, z) made unit length; the zero vector when that is 1e-5 long or shorter.
    static engine::Vector3 noYnormalized(engine::Vector3 vector);

    // The nearest 32-bit integer, halves to the even neighbour.
    static int RoundToInt(float value);
};
