// Vector3Extensions: range picks, half-to-even snapping and flattening of vectors.
#include "util/Vector3Extensions.h"

#include <cmath>

#include "engine/run/random.h"
#include "engine/run/world.h"

namespace {

int SnapAxis(float value, int previous, float minOffset) {
    const float d = value - static_cast<float>(previous);
    if (d > 0.5f)
        return Vector3Extensions::RoundToInt(value - minOffset);
    if (d < -0.5f)
        return Vector3Extensions::RoundToInt(value + minOffset);
    return Vector3Extensions::RoundToInt(value);
}

} // namespace

int Vector3Extensions::RoundToInt(float value) {
    // lrint rounds in the default mode, to nearest with ties to even, in double precision; a value
    // beyond the integer range comes back unspecified rather than undefined.
    return static_cast<int>(std::lrint(static_cast<double>(value)));
}

float Vector3Extensions::Random(engine::Vector2 v) {
    return engine::random().range(v.x, v.y);
}

engine::Vector3Int Vector3Extensions::RoundVector3ToInt(engine::Vector3 v) {
    return {RoundToInt(v.x), RoundToInt(v.y), RoundToInt(v.z)};
}

engine::Vector3Int Vector3Extensions::RoundVector3ToIntWithMinOffset(engine::Vector3 v,
                                                                     engine::Vector3Int prevTilePos,
                                                                     float minOffset) {
    return {SnapAxis(v.x, prevTilePos.x, minOffset), RoundToInt(v.y),
            SnapAxis(v.z, prevTilePos.z, minOffset)};
}

engine::Vector3 Vector3Extensions::noY(engine::Vector3 vector) {
    return {vector.x, 0.0f, vector.z};
}

engine::Vector3 Vector3Extensions::noYnormalized(engine::Vector3 vector) {
    return engine::Vector3(vector.x, 0.0f, vector.z).normalized();
}
